#pragma once

#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Node;
class Texture2D;
}

namespace app {

// What the share and save paths do to pixels and texts, kept apart from the screens so each rule
// can be checked on its own.

// The part of the screen a share or save captures, in screen pixels from the bottom left: the
// whole width, from 0.4 of the height up, half the height tall, moved by the anchor's position.
engine::Rect CaptureBand(engine::Vector2 anchor, int screenWidth, int screenHeight);

// Reads the band from what was drawn this frame (call it at the end of the frame); null, logged,
// when nothing draws or nothing could be read.
std::shared_ptr<engine::Texture2D> CaptureScreenBand(const engine::Node* anchor);

// Blends `watermark` into the bottom-left corner of `picture`: p + (w - p) * w.a on the colour
// channels, the picture's own alpha kept. Only where the two overlap; the picture keeps its size.
void AddWatermarkInPlace(engine::Texture2D& picture, const engine::Texture2D& watermark);

// The watermark for a capture `width` pixels wide: it is drawn as wide as the band, so a band of
// another width (a smaller window) gets it scaled to that width, aspect kept, each pixel the
// alpha-weighted mean of the ones it covers. The same texture when the widths already match.
std::shared_ptr<const engine::Texture2D> WatermarkForBand(const std::shared_ptr<const engine::Texture2D>& watermark, int width);

// A texture with the same size and pixels, so a blend never lands on the original.
std::shared_ptr<engine::Texture2D> CopyOf(const engine::Texture2D& texture);

// "RRGGBBAA", each channel * 255 rounded to the nearest whole number.
std::string ColorHex(const engine::Color& color);
// The share screen's tag line: the line's text, then the tag in the colour markup.
std::string TagLine(const std::string& lead, const std::string& tag);

// The name a picture gets in the gallery: "PixelArt_" and the local time as hours and minutes,
// with '-' between them: file names on many systems refuse ':'.
std::string GalleryBaseName(int hours, int minutes);

}  // namespace app
