#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

// The switchboard of the main scene: every screen exists from the start and is shown or hidden
// here. One instance, in `screenController`.
class ScreenControler : public engine::BehaviourT<ScreenControler>, public engine::InstanceSlot<ScreenControler> {
public:
    static constexpr engine::Instance<ScreenControler> screenController{};

    ScreenControler() = default;
    ScreenControler(const ScreenControler& other) : engine::BehaviourT<ScreenControler>(other), engine::InstanceSlot<ScreenControler>(other) {}

    // Hides every screen, in a fixed order whose side effects on the bars leave the footer
    // hidden and the header's back button shown.
    void DeactivateAllScreens();
    // Goes to the gallery.
    void ActivateCategoriesScreen();
    void ActivateFooter(bool show);
    void ActivateHeadeer(bool show);

    // The screen a person sees: "credits", "share", "create_picture", "create_new_or_choose",
    // "board", "my_works", "gallery", or "" before any shows. Overlays win over what lies under them.
    static std::string CurrentScreenName();
    // The window title for a screen name: the screen's title, then the app's name.
    static std::string WindowTitleFor(std::string_view screenName);

protected:
    void Start() override;
    // The window title follows the screen.
    void LateUpdate() override;

private:
    std::string titledScreen_;
    std::string titledLanguage_;
};

// Shown, and so is every view that contains it.
bool IsShowing(const engine::Node* view);

}  // namespace app
