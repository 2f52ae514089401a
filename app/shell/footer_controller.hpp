#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The tab bar at the bottom. One instance, in `footerController`.
class FooterController : public engine::BehaviourT<FooterController>, public engine::InstanceSlot<FooterController> {
public:
    static constexpr engine::Instance<FooterController> footerController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* footer = nullptr;
    engine::Button* categoriesButton = nullptr;
    engine::Button* myWorksButton = nullptr;
    engine::Button* createCustomPictureButton = nullptr;
    engine::Button* moreAppsButton = nullptr;
    // Tab views whose look follows the state: gallery, My Works, create-picture. Parts 0 and 2
    // show while the tab is active, part 1 while it is not, part 3 is the label.
    std::vector<engine::Node*> footerButtons;

    const engine::Color inactiveColor{0.41f, 0.48f, 0.61f, 1.0f};
    const engine::Color activeOrange{1.0f, 0.4f, 0.04f, 1.0f};
    const engine::Color activePurple{0.58f, 0.36f, 0.82f, 1.0f};
    const engine::Color activeRed{0.97f, 0.32f, 0.51f, 1.0f};

    FooterController() = default;
    FooterController(const FooterController& other);

    void ActivateFooter(bool show);
    // 0 gallery (all categories), 1 My Works, 2 create-picture, 3 no tab active.
    void SetActiveState(int navNumber);
    // The state last set.
    int activeState = 0;
    // The more-apps tab is not offered to a user under the age limit.
    void SetFooterForSpecificPlatform();

    void OpenCreateOrChooseNewCustomPictureScreen();
    void OpenCategoreiesScreen();
    void OpenMyWorks();
    void OpenMoreApps();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
