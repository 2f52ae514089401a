#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Animator;
class Button;
class Node;
}  // namespace engine

namespace app {

// The drawer opened from the header's menu button. One instance, in `sideMenuController`; its
// node is the drawer's view.
class SideMenuController : public engine::BehaviourT<SideMenuController>, public engine::InstanceSlot<SideMenuController> {
public:
    static constexpr engine::Instance<SideMenuController> sideMenuController{};
    // 1 plays the opening animation, -1 the closing one, whose end hides the drawer.
    static constexpr const char* kDrawerParameter = "draweInt";

    engine::Button* TutorialButon = nullptr;
    engine::Button* CreditsButton = nullptr;
    engine::Button* PrivacyPolicyButton = nullptr;
    engine::Button* RateAppButton = nullptr;
    engine::Button* MoreAppsButton = nullptr;
    engine::Button* ShareAppButton = nullptr;
    engine::Button* CloseSideMenuButton = nullptr;
    // The dimmed area beside the drawer; a press there closes it too.
    engine::Button* backgroundDimButton = nullptr;
    engine::Animator* sideMenuAnimator = nullptr;

    SideMenuController() = default;
    SideMenuController(const SideMenuController& other);

    void ActivateSideMenu(bool show);
    void ChangeDrawerState(bool open);
    // Stores whether the rate item is offered (1 or 0 under RATE_BUTTON_CLICKED), saves at once,
    // and shows or hides the item to match. The callers pass false once the user has rated.
    void EnableRateButton(bool show);
    // The stored half of EnableRateButton, for when no drawer exists.
    static void StoreRateButton(bool show);
    // Open, and not yet closing.
    bool isOpen() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    template <class F>
    void Bind(engine::Button* button, F action);
};

}  // namespace app
