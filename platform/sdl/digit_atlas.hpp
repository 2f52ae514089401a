#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class FontLibrary;

// Board numbers drawn from small sheets of the ten digits, one per pixel size and color, so
// each digit goes to the screen as an unscaled, unmodulated copy: the cheapest thing any SDL
// renderer draws. Sheets are made when a size is first needed (a pinch passes through many)
// and the least recently used go.
class DigitAtlases {
public:
    static constexpr int kMaxPixels = 256;  // bigger numbers are scaled up from this size
    static constexpr std::size_t kKeep = 12;

    struct Glyph {
        SDL_Rect src;
        int advance;
    };
    struct Sheet {
        int pixels = 0;         // line height asked for
        std::uint32_t rgb = 0;
        SDL_Texture* texture = nullptr;
        int lineHeight = 0;     // of the rendered glyphs
        std::array<Glyph, 10> glyphs{};
        std::int64_t lastUsed = 0;
    };

    explicit DigitAtlases(FontLibrary* fonts) : fonts_(fonts) {}
    ~DigitAtlases();
    DigitAtlases(const DigitAtlases&) = delete;
    DigitAtlases& operator=(const DigitAtlases&) = delete;

    // The sheet for digits `linePixels` high (clamped to kMaxPixels) in `rgb`; null without fonts.
    const Sheet* Get(SDL_Renderer* renderer, int linePixels, std::uint32_t rgb, std::int64_t frame);
    // The renderer is gone and took the textures with it.
    void Forget() { sheets_.clear(); }
    std::size_t size() const { return sheets_.size(); }

private:
    FontLibrary* fonts_;
    std::vector<Sheet> sheets_;
};

}  // namespace platform
