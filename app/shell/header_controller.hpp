#pragma once

#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/ui/back_key.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace app {

// The bar at the top of every screen but the board, and the back rule that the header's back
// button and the system back key (Escape) run. One instance, in `headerController`.
class HeaderController : public engine::BehaviourT<HeaderController>, public engine::InstanceSlot<HeaderController> {
public:
    static constexpr engine::Instance<HeaderController> headerController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* header = nullptr;
    engine::Image* background = nullptr;  // tinted with the theme colour
    // The four buttons' views; each carries its Button.
    engine::Node* backButton = nullptr;
    engine::Node* settingsButton = nullptr;
    engine::Node* homeButton = nullptr;
    engine::Node* burgerButton = nullptr;
    engine::Text* appNameText = nullptr;
    // The logo and the title beside it, left, in place of the centred title while the menu
    // button shows (the gallery).
    engine::Node* brand = nullptr;
    engine::Text* brandText = nullptr;

    // Views whose showing state the back rule tests; the scene sets them.
    engine::Node* galleryScreen = nullptr;
    engine::Node* myWorksScreen = nullptr;
    engine::Node* coloringScreen = nullptr;
    engine::Node* createPictureScreen = nullptr;
    engine::Node* shareScreen = nullptr;
    engine::Node* tutorialDialog = nullptr;
    engine::Node* creditsDialog = nullptr;
    engine::Node* chooseLanguageDialog = nullptr;
    engine::Node* myWorksDialog = nullptr;
    engine::Node* settingsDialog = nullptr;
    engine::Node* rateDialog = nullptr;
    engine::Node* sideMenu = nullptr;

    HeaderController() = default;
    HeaderController(const HeaderController& other);

    void ActivateHeader(bool show);
    void OpenSettingsDialog();
    void OpenHomeScreen();
    void OpenSideMenu();
    // The back rule: closes or leaves whatever is on top, one step per call.
    void OpenLastActiveScreen();

    // The title in the middle of the bar: localized text `textNumber`.
    void SetTitle(int textNumber);
    int titleText() const { return titleText_; }
    void ShowBackButton(bool show);
    void ShowSettingsButton(bool show);
    void ShowHomeButton(bool show);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int titleText_ = 0;
    // The back key runs the back rule while the header is up.
    engine::BackKey::Handle backKey_;
};

}  // namespace app
