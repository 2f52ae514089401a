#pragma once

#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

// A picture cut from a texture: `rect` in texture pixels (row 0 at the bottom), `border` the
// nine-slice margins in pixels for sliced images.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    } border;
    std::string name;

    // The whole texture, or `area` of it clamped to the texture. Null for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect area);
    // A sprite of the named texture resource (Resources::LoadTexture), or null when it is missing.
    // Loads of one name share the sprite while it is in use: treat it as read-only.
    static std::shared_ptr<Sprite> Load(std::string_view resourceName);
    // The rectangle as fractions of the texture: what a renderer samples.
    Rect uvRect() const;
};

}  // namespace engine
