#pragma once

#include "engine/core/behaviour.hpp"

namespace pugi {
class xml_node;
}
namespace engine {
class LayoutContext;
}

namespace app {

// Fills the Text on its node with localized text `number` when it wakes, so layout files name
// their labels by number: <LocalizedLabel number="31"/>. "{{APP_NAME}}" is replaced. A language
// change rebuilds the scene, which fills them again.
class LocalizedLabel : public engine::BehaviourT<LocalizedLabel> {
public:
    int number = 0;

    void ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx);
    void Apply();

protected:
    void Awake() override { Apply(); }
};

}  // namespace app
