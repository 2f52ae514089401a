/*
 * Builds sprites from textures and shares those loaded by name. Load goes through Create and
 * remembers the result by weak reference, so the cache alone never keeps a sprite alive.
 */
#include "engine/ui/sprite.hpp"

#include <map>

#include "engine/io/resources.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    // The size must be read before the texture is moved away.
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect area) {
    if (!texture) return nullptr;
    auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    float x0 = Mathf::Clamp(area.xMin(), 0.0f, w), x1 = Mathf::Clamp(area.xMax(), 0.0f, w);
    float y0 = Mathf::Clamp(area.yMin(), 0.0f, h), y1 = Mathf::Clamp(area.yMax(), 0.0f, h);
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->texture = std::move(texture);
    // An area wholly outside the texture ends up with zero width or height, never negative.
    s->rect = Rect::MinMax(x0, y0, Mathf::Max(x0, x1), Mathf::Max(y0, y1));
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourceName) {
    // Screens name the same art many times over; they share one decoded texture while any holds it.
    static std::map<std::string, std::weak_ptr<Sprite>, std::less<>> cache;
    auto it = cache.find(resourceName);
    // An entry whose sprite has died fails to lock; the texture is then loaded again and the entry
    // overwritten. Failed loads are not cached.
    if (it != cache.end())
        if (auto s = it->second.lock()) return s;
    auto s = Create(Resources::LoadTexture(resourceName));
    if (!s) return nullptr;
    s->name = std::string(resourceName);
    s->texture->name = s->name;
    cache[s->name] = s;
    return s;
}

Rect Sprite::uvRect() const {
    // Without a usable size the full range is returned, which also avoids dividing by zero.
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
