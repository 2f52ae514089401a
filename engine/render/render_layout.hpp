#pragma once

#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "engine/render/color.hpp"

namespace engine {

class LayoutContext;

// Adds the layout elements Camera, BoxCollider, QuadRenderer, SpriteRenderer, TextMesh and
// ParticleEffect (attributes in engine/render/LAYOUT.md). Done at start-up by any program that
// links cameras; calling it again is harmless.
void RegisterRenderLayout();

// "#RRGGBB", "#RRGGBBAA" or "r,g,b" / "r,g,b,a" with channels 0..1; nothing when it is neither.
std::optional<Color> ParseLayoutColor(std::string_view text);
// The attribute as a color, fallback when absent; fails the load when malformed.
Color LayoutColor(const pugi::xml_node& xml, const char* attr, const Color& fallback, LayoutContext& ctx);

}  // namespace engine
