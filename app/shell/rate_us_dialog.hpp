#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace app {

// Asks the user to rate the app. One instance, in `rateUsDialog`; its node is the dialog's view.
class RateUsDialog : public engine::BehaviourT<RateUsDialog>, public engine::InstanceSlot<RateUsDialog> {
public:
    static constexpr engine::Instance<RateUsDialog> rateUsDialog{};

    engine::Button* RateUs = nullptr;
    engine::Button* CloseDialog = nullptr;
    engine::Text* RateText = nullptr;
    engine::Text* headerText = nullptr;
    const std::string rateDialogShownEvent = "rate_dialog_shown";
    const std::string rateDialogClickedEvent = "rate_dialog_clicked";

    RateUsDialog() = default;
    RateUsDialog(const RateUsDialog& other) : engine::BehaviourT<RateUsDialog>(other), engine::InstanceSlot<RateUsDialog>(other) {}

    void Activate(bool show);
    void RateUsClicked();
    void CloseClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

}  // namespace app
