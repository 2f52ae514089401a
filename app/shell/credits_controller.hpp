#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace app {

class CreditsCont;

// The credits screen: a short text, the licences the pictures use (each readable in full), and
// the list of picture credits. One instance, in `creditsController`.
class CreditsController : public engine::BehaviourT<CreditsController>, public engine::InstanceSlot<CreditsController> {
public:
    static constexpr engine::Instance<CreditsController> creditsController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;
    engine::Text* creditsText = nullptr;
    engine::Button* backButton = nullptr;
    CreditsCont* credits = nullptr;
    // One button per licence in use is made from the template under the parent.
    engine::Node* licenceButtonTemplate = nullptr;
    engine::Node* licenceButtonsParent = nullptr;
    // The panel that shows one licence's text.
    engine::Node* licenceViewer = nullptr;
    engine::Text* licenceTitle = nullptr;
    engine::Text* licenceBody = nullptr;

    CreditsController() = default;
    CreditsController(const CreditsController& other);

    // Showing first closes every dialog.
    void ActivateScreen(bool show);
    // Closes the licence text when it is open, else the credits screen.
    void BackButtonClicked();
    void ShowLicence(const std::string& licenceName);
    // The same viewer with any shipped text of the app (the privacy policy, the terms).
    void ShowDocument(const std::string& title, const std::string& body);
    bool licenceShown() const;
    engine::Node* ScreenNode() const { return screen ? screen : node(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

}  // namespace app
