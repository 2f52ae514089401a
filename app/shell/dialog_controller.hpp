#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The shared layer on which dialogs open over the current screen; at most one dialog shows at a
// time. One instance, in `dialogController`; its node is the layer.
class DialogController : public engine::BehaviourT<DialogController>, public engine::InstanceSlot<DialogController> {
public:
    enum class DialogMode { SettingsDialog, RateDialog, MyWorksChooseActionDialog, LanguageDialog };

    static constexpr engine::Instance<DialogController> dialogController{};

    // The dimmed full-screen button behind every dialog: a press beside a dialog closes it.
    engine::Button* dialogBackgroundButton = nullptr;
    // The dialogs' views, set by the scene (the my-works action dialog's belongs to My Works).
    engine::Node* settingsDialog = nullptr;
    engine::Node* rateDialog = nullptr;
    engine::Node* myWorksChooseActionDialog = nullptr;
    engine::Node* languageDialog = nullptr;

    DialogController() = default;
    DialogController(const DialogController& other);

    void ActivateDialog(DialogMode mode);
    void DeactivateAllDialogs();
    // The same without hiding the layer.
    void DeactivateAllDialogsForAc();

    // Names of the dialogs showing, in mode order: "settings", "rate", "my_works_action", "language".
    std::vector<const char*> OpenDialogs() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void HideDialogs();
};

}  // namespace app
