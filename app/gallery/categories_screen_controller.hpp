#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

// The gallery screen as the screen switcher sees it. One instance, in
// `categoriesScreenController`.
class CategoriesScreenController : public engine::BehaviourT<CategoriesScreenController>,
                                   public engine::InstanceSlot<CategoriesScreenController> {
public:
    static constexpr engine::Instance<CategoriesScreenController> categoriesScreenController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;

    CategoriesScreenController() = default;
    CategoriesScreenController(const CategoriesScreenController& other) = default;

    // Shows or hides the gallery; the footer is shown either way.
    void ActivateScreen(bool show);

protected:
    void Start() override;
};

}  // namespace app
