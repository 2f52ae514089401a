#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The coloring board.
class PixelArt : public engine::BehaviourT<PixelArt> {
public:
    static inline PixelArt* pixelArt = nullptr;

    PixelArt() { pixelArt = this; }
    PixelArt(const PixelArt& other) : engine::BehaviourT<PixelArt>(other) { pixelArt = this; }
    ~PixelArt() override {
        if (pixelArt == this) pixelArt = nullptr;
    }

    // Colors every cell of the picture at once.
    void ColorAllFields() {}
};

}  // namespace app
