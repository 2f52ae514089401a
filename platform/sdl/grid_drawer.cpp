/*
 * Draws boards of tiles from cached textures in which one texel stands for one tile. For each
 * grid, Draw finds the cache by the grid's id, lets Refresh bring texels and texture up to date,
 * then works out which tiles the clip shows. It paints in layers: the stretched texture, shrunken
 * tiles, grid lines and last the labels, so a later layer covers an earlier one. The slot colors
 * stored by Refresh also serve the shrunken tiles and the choice of label color. EndFrame must get
 * the same frame count as Draw, since it compares the two to find idle caches.
 */
#include "platform/sdl/grid_drawer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.hpp"

namespace platform {

namespace {

// Packs the bytes as SDL_PIXELFORMAT_ARGB8888 expects: alpha 255, red 16, green 32 and blue 48
// give 0xFF102030.
std::uint32_t Argb(const engine::Color& c) {
    const auto b = c.ToBytes();
    return (static_cast<std::uint32_t>(b.a) << 24) | (static_cast<std::uint32_t>(b.r) << 16) |
           (static_cast<std::uint32_t>(b.g) << 8) | b.b;
}

// Digit sheets are keyed by color without alpha; the opacity of labels is applied when they are
// copied.
std::uint32_t Rgb(const engine::Color& c) { return Argb(c) & 0xFFFFFFu; }

SDL_Color Sdl(std::uint32_t argb) {
    return {static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

}  // namespace

// After Forget the map is empty, so textures that went with their renderer are not destroyed a
// second time.
GridDrawer::~GridDrawer() {
    for (auto& [id, c] : caches_)
        if (c.texture) SDL_DestroyTexture(c.texture);
}

void GridDrawer::Forget() { caches_.clear(); }

void GridDrawer::EndFrame(std::int64_t frame, std::int64_t keepFrames) {
    for (auto it = caches_.begin(); it != caches_.end();) {
        // With 120 frames to keep, a grid last drawn in frame 100 survives frame 220 and goes in
        // frame 221.
        if (frame - it->second.lastUsed > keepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = caches_.erase(it);
        } else {
            ++it;
        }
    }
}

// Compares the cache with the grid, gathers what differs into one rectangle of tiles, and rewrites
// and uploads that rectangle. If the texture can't be made it returns with none set, which Draw
// checks, and the next Draw tries again.
void GridDrawer::Refresh(SDL_Renderer* renderer, Cache& c, const engine::GridRenderer& grid, Counts& counts) {
    const int cols = grid.columns(), rows = grid.rows();
    const auto& slotOf = grid.slotData();
    bool full = false;
    if (c.layoutVersion != grid.layoutVersion() || c.columns != cols || c.rows != rows || !c.texture) {
        // A layout change at the same size keeps the texture and only rewrites its contents.
        if (c.texture && (c.columns != cols || c.rows != rows)) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture)
            c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cols, rows);
        if (!c.texture) {
            engine::Log::Warn("cannot make the {}x{} grid texture: {}", cols, rows, SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
        c.columns = cols;
        c.rows = rows;
        c.layoutVersion = grid.layoutVersion();
        c.texels.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
        // Emptying the slot lists makes the size check below refill them, so each slot's color is
        // read again.
        c.slotColors.clear();
        c.slotVersions.clear();
        c.slotMaterials.clear();
        full = true;
    }

    // Slot colors: a changed slot rewrites the texels of every tile on it.
    const std::size_t nSlots = grid.slots.size();
    bool anySlotChanged = false;
    changedSlots_.assign(nSlots, 0);
    if (c.slotColors.size() != nSlots) {
        c.slotColors.assign(nSlots, 0);
        // The all-ones version differs from the 0 used for an empty slot, so even a null material
        // goes through the comparison once.
        c.slotVersions.assign(nSlots, ~0ull);
        c.slotMaterials.assign(nSlots, nullptr);
    }
    // One translucent slot color, or a translucent empty color, makes the whole grid blend, even
    // if no tile uses it.
    bool opaque = grid.emptyColor.a >= 1.0f;
    for (std::size_t s = 0; s < nSlots; ++s) {
        const engine::Material* m = grid.slots[s].get();
        const std::uint64_t v = m ? m->version() : 0;
        if (m != c.slotMaterials[s] || v != c.slotVersions[s]) {
            const std::uint32_t argb = m ? Argb(m->color()) : 0;
            c.slotMaterials[s] = m;
            c.slotVersions[s] = v;
            // A material's version can change without its color changing; comparing the packed
            // color avoids rewriting tiles that would look the same.
            if (argb != c.slotColors[s]) {
                c.slotColors[s] = argb;
                changedSlots_[s] = 1;
                anySlotChanged = true;
            }
        }
        opaque = opaque && (c.slotColors[s] >> 24) == 0xFF;
    }
    const std::uint32_t empty = Argb(grid.emptyColor);
    // Empty tiles may be anywhere and belong to no slot, so a new empty color rewrites the whole
    // grid.
    if (empty != c.emptyColor) {
        c.emptyColor = empty;
        full = true;
    }
    if (opaque != c.opaque || full) {
        c.opaque = opaque;
        SDL_SetTextureBlendMode(c.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    // A slot number past the end of the list marks an empty tile.
    auto texel = [&](std::size_t i) {
        const std::uint16_t s = slotOf[i];
        return s < nSlots ? c.slotColors[s] : c.emptyColor;
    };
    // The box starts inside out, so the first grow sets all four sides and an untouched box is
    // recognized below as nothing to do.
    int x0 = cols, y0 = rows, x1 = -1, y1 = -1;
    auto grow = [&](int ax0, int ay0, int ax1, int ay1) {
        x0 = std::min(x0, ax0);
        y0 = std::min(y0, ay0);
        x1 = std::max(x1, ax1);
        y1 = std::max(y1, ay1);
    };
    engine::GridRenderer::Box box{};
    const bool dirty = grid.TakeDirty(box);
    if (full) {
        grow(0, 0, cols - 1, rows - 1);
    } else {
        // The dirty box includes both its ends, hence the clamp to the last column and row.
        if (dirty) grow(std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, cols - 1), std::min(box.y1, rows - 1));
        if (anySlotChanged) {
            // Every tile on a changed slot widens the same box, so two such tiles in opposite
            // corners cause the whole grid to be uploaded.
            for (int x = 0; x < cols; ++x) {
                const std::size_t base = static_cast<std::size_t>(x) * static_cast<std::size_t>(rows);
                for (int y = 0; y < rows; ++y) {
                    const std::uint16_t s = slotOf[base + static_cast<std::size_t>(y)];
                    if (s < nSlots && changedSlots_[s]) grow(x, y, x, y);
                }
            }
        }
    }
    if (x1 < x0 || y1 < y0) return;
    // Tiles are stored by column, texels by row from the top.
    for (int x = x0; x <= x1; ++x) {
        // In a grid of 4 columns and 3 rows, the tile at column 2, row 0 is stored at 2 * 3 + 0 =
        // 6 and its texel at (3 - 1 - 0) * 4 + 2 = 10.
        const std::size_t base = static_cast<std::size_t>(x) * static_cast<std::size_t>(rows);
        for (int y = y0; y <= y1; ++y)
            c.texels[static_cast<std::size_t>(rows - 1 - y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(x)] =
                texel(base + static_cast<std::size_t>(y));
    }
    // The highest tile row becomes the top texel row: with 10 rows, tile rows 2 to 4 become texel
    // rows 5 to 7.
    const SDL_Rect r{x0, rows - 1 - y1, x1 - x0 + 1, y1 - y0 + 1};
    // The source pointer starts inside the full texel array, so the pitch is a whole grid row of
    // 4-byte texels, not the width of the rectangle.
    SDL_UpdateTexture(c.texture, &r, c.texels.data() + static_cast<std::size_t>(r.y) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(r.x),
                      cols * 4);
    counts.uploadedTexels += static_cast<std::int64_t>(r.w) * r.h;
}

// Needs a matrix that only scales by positive factors and moves. The cache entry is marked as used
// and refreshed before the clip test, so a grid outside the clip still keeps its texture current.
void GridDrawer::Draw(SDL_Renderer* renderer, Painter& painter, DigitAtlases& digits, const engine::GridRenderer& grid,
                      const engine::Matrix4x4& m, int height, const SDL_Rect& clip, std::int64_t frame, Counts& counts) {
    const int cols = grid.columns(), rows = grid.rows();
    if (cols <= 0 || rows <= 0 || grid.cellSize <= 0.0f) return;
    Cache& c = caches_[grid.id()];
    c.lastUsed = frame;
    Refresh(renderer, c, grid, counts);
    if (!c.texture) return;

    const float a = m.m[0][0], d = m.m[1][1];
    if (a <= 0.0f || d <= 0.0f || std::fabs(m.m[0][1]) > 1e-6f * a || std::fabs(m.m[1][0]) > 1e-6f * d) {
        // Boards are never turned or mirrored; say so rather than draw them wrong.
        static bool warned = false;
        if (!warned) engine::Log::Warn("a turned or mirrored grid is not drawn");
        warned = true;
        return;
    }
    const float cellX = a * grid.cellSize, cellY = d * grid.cellSize;
    const float left = a * grid.origin.x + m.m[0][3];     // screen x of column 0's left edge
    const float bottom = d * grid.origin.y + m.m[1][3];   // screen y (up) of row 0's bottom edge
    auto colOf = [&](float sx) { return static_cast<int>(std::floor((sx - left) / cellX)); };
    auto rowOf = [&](float sy) { return static_cast<int>(std::floor((sy - bottom) / cellY)); };
    const int cx0 = std::max(0, colOf(static_cast<float>(clip.x)));
    // The small step back keeps a clip that ends exactly on a tile edge from including the next
    // tile. With left 10, cells 20 wide and a clip ending at 50, 39.999 / 20 rounds down to column
    // 1, not 2.
    const int cx1 = std::min(cols - 1, colOf(static_cast<float>(clip.x + clip.w) - 0.001f));
    // The clip counts y downward and the tile rows upward. For a target 600 high, a clip at y 100
    // with height 200 spans 300 to 500 from the bottom.
    const float syMin = static_cast<float>(height - (clip.y + clip.h)), syMax = static_cast<float>(height - clip.y);
    const int ry0 = std::max(0, rowOf(syMin));
    const int ry1 = std::min(rows - 1, rowOf(syMax - 0.001f));
    if (cx1 < cx0 || ry1 < ry0) return;

    // Screen edges, rounded once so the copy, the lines and the labels agree to the pixel.
    auto X = [&](int i) { return std::round(left + static_cast<float>(i) * cellX); };
    // The result counts downward, so the top edge of row j is Y(j + 1) and its bottom edge is
    // Y(j).
    auto Y = [&](int j) { return std::round(static_cast<float>(height) - (bottom + static_cast<float>(j) * cellY)); };

    const SDL_Rect src{cx0, rows - 1 - ry1, cx1 - cx0 + 1, ry1 - ry0 + 1};
    // Sizes are differences of rounded edges rather than rounded sizes, so rounding errors don't
    // add up across the board.
    const SDL_FRect dst{X(cx0), Y(ry1 + 1), X(cx1 + 1) - X(cx0), Y(ry0) - Y(ry1 + 1)};
    // Opaque grids go straight into the software renderer's surface from our own texels.
    if (!c.opaque || !painter.StretchDirect(c.texels.data(), cols, src, dst))
        painter.Copy(c.texture, src, dst, {255, 255, 255, 255}, false, false);

    const auto& slotOf = grid.slotData();
    const auto& flagOf = grid.flagData();
    const std::size_t nSlots = c.slotColors.size();

    // Tiles drawn smaller than whole (a wave over the board): the gap shows the empty color.
    if (grid.scaledTiles() > 0 && cellX >= 3.0f) {
        // Below 3 pixels per cell this pass is skipped and shrunken tiles stay whole.
        const SDL_Color gap = Sdl(c.emptyColor);
        for (int x = cx0; x <= cx1; ++x)
            for (int y = ry0; y <= ry1; ++y) {
                const std::size_t i = grid.Index(x, y);
                const float s = grid.scale(i);
                if (s >= 1.0f) continue;
                const float l = X(x), r = X(x + 1), t = Y(y + 1), b = Y(y);
                // The gap color covers the whole cell first, because the stretched texture has
                // already painted it in the tile's full color.
                painter.Fill({l, t, r - l, b - t}, gap);
                const std::uint16_t slot = slotOf[i];
                if (slot >= nSlots) continue;
                // Half of the missing size goes on each side: a 20 pixel tile at scale 0.5 is
                // inset by 5 pixels and drawn 10 wide.
                const float inset = (1.0f - s) * 0.5f;
                const float il = std::round(l + (r - l) * inset), it = std::round(t + (b - t) * inset);
                const float ir = std::round(r - (r - l) * inset), ib = std::round(b - (b - t) * inset);
                painter.Fill({il, it, ir - il, ib - it}, Sdl(c.slotColors[slot]));
            }
    }

    // Grid lines on the boundaries next to outlined tiles, merged into runs.
    if (const float opacity = grid.LineOpacity(cellX); opacity > 0.0f) {
        const float w = std::max(1.0f, std::round(grid.lineWidthPixels));
        const SDL_Color lc = painter.ToSdl(grid.lineColor, opacity);
        // Positions off the board count as not outlined, so the loops below can ask about both
        // sides of an outer boundary.
        auto outlined = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < cols && y < rows && (flagOf[grid.Index(x, y)] & engine::GridRenderer::kOutline);
        };
        // There is one more boundary than there are rows, so the loop also takes the top edge of
        // the last visible row.
        for (int yb = ry0; yb <= ry1 + 1; ++yb) {
            const float ly = Y(yb) - std::floor(w * 0.5f);
            int run = -1;
            for (int x = cx0; x <= cx1 + 1; ++x) {
                // The loop goes one column too far, where this is false, to close a run that
                // reaches the last visible tile. Outlined tiles 2 to 4 give one rectangle from
                // X(2) to X(5). Merging also keeps a translucent line from being painted twice
                // where rectangles would overlap.
                const bool on = x <= cx1 && (outlined(x, yb) || outlined(x, yb - 1));
                if (on && run < 0) run = x;
                if (!on && run >= 0) {
                    painter.Fill({X(run), ly, X(x) - X(run), w}, lc);
                    run = -1;
                }
            }
        }
        for (int xb = cx0; xb <= cx1 + 1; ++xb) {
            const float lx = X(xb) - std::floor(w * 0.5f);
            int run = -1;
            for (int y = ry0; y <= ry1 + 1; ++y) {
                const bool on = y <= ry1 && (outlined(xb, y) || outlined(xb - 1, y));
                if (on && run < 0) run = y;
                if (!on && run >= 0) {
                    // Y falls as rows rise, so the end of the run is the top of the rectangle and
                    // the height stays positive.
                    painter.Fill({lx, Y(y), w, Y(run) - Y(y)}, lc);
                    run = -1;
                }
            }
        }
    }

    // Labels of visible tiles, unscaled copies from the digit sheets.
    if (const float labelOpacity = grid.LabelOpacity(cellX); labelOpacity > 0.0f) {
        const int px = std::max(1, static_cast<int>(std::lround(cellY * grid.labelScale)));
        const DigitAtlases::Sheet* plain = digits.Get(renderer, px, Rgb(grid.labelColor), frame);
        const DigitAtlases::Sheet* accent =
            grid.accentSlot >= 0 ? digits.Get(renderer, px, Rgb(grid.accentLabelColor), frame) : plain;
        const DigitAtlases::Sheet* light = digits.Get(renderer, px, Rgb(grid.lightLabelColor), frame);
        // Getting a later sheet may have dropped an earlier one; ask again, they are cached now.
        plain = digits.Get(renderer, px, Rgb(grid.labelColor), frame);
        if (grid.accentSlot >= 0) accent = digits.Get(renderer, px, Rgb(grid.accentLabelColor), frame);
        light = digits.Get(renderer, px, Rgb(grid.lightLabelColor), frame);
        // Without a full set of sheets, the tiles and lines already drawn stay and only the labels
        // are left out.
        if (!plain || !accent || !light || plain->lineHeight <= 0) return;
        // Which slots read better with light labels, from the colors the texels use.
        darkSlots_.assign(nSlots, 0);
        for (std::size_t k = 0; k < nSlots; ++k) {
            const std::uint32_t argb = c.slotColors[k];
            const engine::Color tile = engine::Color::FromBytes(
                {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb), 255});
            // LabelColorOn returns a reference, so comparing addresses tells which color was
            // picked even when both colors have equal values.
            darkSlots_[k] = &grid.LabelColorOn(tile) == &grid.lightLabelColor;
        }
        // The sheets already hold the label color, so white leaves it unchanged and only alpha
        // fades the label.
        const SDL_Color mod{255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * labelOpacity))};
        char text[12];
        for (int x = cx0; x <= cx1; ++x)
            for (int y = ry0; y <= ry1; ++y) {
                const std::size_t i = grid.Index(x, y);
                if (!(flagOf[i] & engine::GridRenderer::kLabel)) continue;
                const int label = grid.label(i);
                // A minus sign has no glyph, and its character would index outside the ten digits.
                if (label < 0) continue;
                const std::uint16_t slot = slotOf[i];
                // The accent slot is tested first, so its labels keep the accent color on dark
                // tiles too.
                const DigitAtlases::Sheet* sheet = static_cast<int>(slot) == grid.accentSlot ? accent
                                                   : slot < nSlots && darkSlots_[slot] ? light
                                                                                       : plain;
                const char* end = std::to_chars(text, text + sizeof text, label).ptr;
                int widthPx = 0;
                for (const char* p = text; p < end; ++p) widthPx += sheet->glyphs[static_cast<std::size_t>(*p - '0')].advance;
                // Three digits with advance 9 are 27 wide; in a cell from 100 to 140 they start at
                // 120 - 13.5, rounded to 107. A whole start and whole advances keep each digit on
                // whole pixels, so the copies stay sharp.
                float gx = std::round((X(x) + X(x + 1)) * 0.5f - static_cast<float>(widthPx) * 0.5f);
                const float top = std::round((Y(y + 1) + Y(y)) * 0.5f - static_cast<float>(sheet->lineHeight) * 0.5f);
                for (const char* p = text; p < end; ++p) {
                    const auto& g = sheet->glyphs[static_cast<std::size_t>(*p - '0')];
                    // The copy has the size of the glyph's own rectangle, while the step to the
                    // next digit is its advance; the two can differ.
                    painter.Copy(sheet->texture, g.src, {gx, top, static_cast<float>(g.src.w), static_cast<float>(g.src.h)}, mod,
                                 false, false);
                    gx += static_cast<float>(g.advance);
                    ++counts.digits;
                }
            }
    }
}

}  // namespace platform
