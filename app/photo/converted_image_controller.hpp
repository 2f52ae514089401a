#pragma once

#include <span>

#include "engine/core/behaviour.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Node;
}

namespace app {

// One result on the results screen. Its colour strip ("ColorStrip", a row of swatches) shows the
// result's palette once SetCollors has run and hides again whenever the item is disabled.
class ConvertedImageController : public engine::BehaviourT<ConvertedImageController> {
public:
    static constexpr float kSwatch = 18.0f;

    engine::Node* colorStrip = nullptr;

    void SetCollors(std::span<const engine::Color> colors);

protected:
    void Awake() override;
    void OnDisable() override;
};

}  // namespace app
