#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/color.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {

// A color and texture slot shared by every drawn part that points at it: changing the color
// here changes all of them at once, which is what makes recoloring many cells cheap.
class Material {
public:
    Material() = default;
    explicit Material(std::string name_, const Color& color = Color::white(),
                      std::shared_ptr<Texture2D> texture = nullptr)
        : name(std::move(name_)), color_(color), mainTexture_(std::move(texture)) {}

    static std::shared_ptr<Material> Create(std::string name, const Color& color = Color::white(),
                                            std::shared_ptr<Texture2D> texture = nullptr) {
        return std::make_shared<Material>(std::move(name), color, std::move(texture));
    }

    std::string name;

    const Color& color() const { return color_; }
    void SetColor(const Color& color) {
        if (color == color_) return;
        color_ = color;
        ++version_;
    }

    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) {
        if (texture == mainTexture_) return;
        mainTexture_ = std::move(texture);
        ++version_;
    }

    // Moves whenever color or texture changes, so renderers can tell cheaply.
    std::uint64_t version() const { return version_; }

private:
    Color color_ = Color::white();
    std::shared_ptr<Texture2D> mainTexture_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
