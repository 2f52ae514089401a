/*
 * Finds or builds a texture holding the ten digits side by side for one size and color. A hit only
 * renews the sheet's last-used frame; a miss first makes room, then renders, packs and uploads the
 * digits. The returned pointer leads into the vector of sheets, so it holds only until a later
 * call builds another sheet or the sheets are forgotten.
 */
#include "platform/sdl/digit_atlas.hpp"

#include <algorithm>
#include <string>

#include "platform/sdl/font_library.hpp"

namespace platform {

DigitAtlases::~DigitAtlases() {
    for (auto& s : sheets_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

const DigitAtlases::Sheet* DigitAtlases::Get(SDL_Renderer* renderer, int linePixels, std::uint32_t rgb, std::int64_t frame) {
    if (!fonts_) return nullptr;
    // The clamped size is the key, so requests for 300 and 400 share the 256 sheet.
    linePixels = std::clamp(linePixels, 1, kMaxPixels);
    for (auto& s : sheets_)
        if (s.pixels == linePixels && s.rgb == rgb) {
            s.lastUsed = frame;
            return &s;
        }
    if (sheets_.size() >= kKeep) {
        auto oldest = std::min_element(sheets_.begin(), sheets_.end(),
                                       [](const Sheet& a, const Sheet& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->texture) SDL_DestroyTexture(oldest->texture);
        sheets_.erase(oldest);
    }
    // The font size whose line is `linePixels` high.
    const int ref = 100;
    int fontPixels = std::max(1, linePixels * ref / std::max(1, fonts_->LineHeight(ref)));
    Sheet sheet;
    sheet.pixels = linePixels;
    sheet.rgb = rgb;
    SDL_Surface* glyphs[10] = {};
    int width = 0, height = 1;
    for (int d = 0; d < 10; ++d) {
        glyphs[d] = fonts_->RenderLine(std::string(1, static_cast<char>('0' + d)), fontPixels, true, rgb);
        if (glyphs[d]) {
            // The spare column keeps linear filtering from picking up the next digit.
            width += glyphs[d]->w + 1;
            height = std::max(height, glyphs[d]->h);
        }
    }
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (page) {
        SDL_FillRect(page, nullptr, 0);
        int x = 0;
        for (int d = 0; d < 10; ++d) {
            Glyph& g = sheet.glyphs[static_cast<std::size_t>(d)];
            if (!glyphs[d]) continue;
            // Without blending, the blit copies the glyph's alpha unchanged onto the clear page.
            SDL_SetSurfaceBlendMode(glyphs[d], SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, 0, glyphs[d]->w, glyphs[d]->h};
            SDL_BlitSurface(glyphs[d], nullptr, page, &dst);
            g.src = dst;
            g.advance = fonts_->GlyphAdvance(static_cast<char32_t>('0' + d), fontPixels);
            if (g.advance <= 0) g.advance = dst.w;
            x += dst.w + 1;
        }
        sheet.lineHeight = height;
        sheet.texture = SDL_CreateTextureFromSurface(renderer, page);
        SDL_FreeSurface(page);
    }
    // Null entries are fine here, as SDL_FreeSurface ignores them.
    for (auto* g : glyphs) SDL_FreeSurface(g);
    if (!sheet.texture) return nullptr;
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sheet.texture, SDL_ScaleModeLinear);
    sheet.lastUsed = frame;
    sheets_.push_back(sheet);
    return &sheets_.back();
}

}  // namespace platform
