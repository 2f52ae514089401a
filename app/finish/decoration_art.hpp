#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {
class Texture2D;
}

namespace app {

// The shipped decoration art (resources/Decor, made by the content build): effect tiles (one
// cell's overlay), backgrounds, frames and the watermark. Shipped() names the pictures and keeps
// one texture for each, empty until it is decoded: the art is megabytes that the start of the app
// never shows. Pictures are decoded in place, one a frame once the gallery is up (DecodeNext), or
// at once by what is about to read them (Decode).
struct DecorationArt {
    std::vector<std::shared_ptr<engine::Texture2D>> effects;
    std::vector<std::shared_ptr<engine::Texture2D>> backgrounds;
    std::vector<std::shared_ptr<engine::Texture2D>> frames;
    std::shared_ptr<engine::Texture2D> watermark;

    static const DecorationArt& Shipped();
    // Decodes one picture not decoded yet; false when none is left.
    static bool DecodeNext();
    // Decodes these now, where they are shipped art not decoded yet. A damaged picture stays
    // empty (and is logged), so it shows nothing.
    static void Decode(const engine::Texture2D* picture);
    static void Decode(const std::vector<std::shared_ptr<engine::Texture2D>>& pictures);
    static bool AllDecoded();
};

// Decodes the shipped art one picture a frame once the loader screen has gone, so no frame of the
// start-up pays for it and Customize finds it ready.
class DecorationDecoder : public engine::BehaviourT<DecorationDecoder> {
protected:
    void Update() override;
};

// The overlay of a whole board: `tile` laid over every non-empty cell of a width x height grid
// (cell order x * height + y, -1 empty), transparent over empty cells. Each cell gets a square of
// texels sized so the overlay stays within about 1024 texels a side.
std::shared_ptr<engine::Texture2D> ComposeEffect(const engine::Texture2D& tile, std::span<const std::int16_t> numbers,
                                                 int width, int height);
// A list thumbnail for an effect: the tile over a few cells of sample colours.
std::shared_ptr<engine::Texture2D> EffectThumbnail(const engine::Texture2D& tile);

}  // namespace app
