/*
 * Builds a square picture cell by cell from a shading function and turns it into an image. Draw
 * overwrites every cell, so it comes first; Despeckle and SnapToConversionLevels then rework the
 * same cells in place, and Render reads them without changing them. Despeckle only hands out
 * neighbouring colours or emptiness, so it brings in no new colour after a snap. Cells are stored
 * row by row from the top-left corner, and alpha 0 marks an empty one.
 */
#include "tools/content/grid_art.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "app/photo/start_screen_controller.hpp"
#include "tools/content/content_measure.hpp"

namespace content {

namespace {

// Votes compare colours as bytes, so shades with equal bytes count as one. Whatever colour hides
// behind alpha 0, all empty cells share the key (0, 0, 0, 0), which also sorts before every other
// key.
auto Key(const engine::Color& c) {
    const auto b = c.ToBytes();
    return std::make_tuple(b.a == 0 ? 0 : b.r, b.a == 0 ? 0 : b.g, b.a == 0 ? 0 : b.b, b.a);
}

}  // namespace

GridArt::GridArt(int grid) : grid_(grid), cells_(static_cast<std::size_t>(grid) * grid, engine::Color{0, 0, 0, 0}) {}

void GridArt::Draw(const std::function<engine::Color(double x, double y)>& shade) {
    constexpr int kSamples = 5;
    for (int y = 0; y < grid_; ++y) {
        for (int x = 0; x < grid_; ++x) {
            std::map<decltype(Key(engine::Color{})), std::pair<int, engine::Color>> votes;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    // Samples sit at the middle of each fifth: cell 2 is sampled at 2.1, 2.3, 2.5,
                    // 2.7 and 2.9, never on the border it shares with a neighbour.
                    const engine::Color c = shade(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples);
                    auto& v = votes[Key(c)];
                    ++v.first;
                    v.second = c;
                }
            // max_element returns the first of equal counts, so a tie goes to the lowest key. That
            // makes the result repeatable and lets empty win a tie it is part of.
            const auto best = std::max_element(votes.begin(), votes.end(),
                                               [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
            at(x, y) = best->second.second;
        }
    }
}

void GridArt::Despeckle() {
    // A pass can leave new lone cells: inside a two-colour checkerboard every cell just swaps
    // colour. The limit of three ends such cases.
    for (int pass = 0; pass < 3; ++pass) {
        bool changed = false;
        // Each pass judges the cells as they stood when it began; reading cells already changed
        // would make the result depend on the scan order.
        const std::vector<engine::Color> before = cells_;
        auto old = [&](int x, int y) -> const engine::Color& { return before[static_cast<std::size_t>(y) * grid_ + x]; };
        for (int y = 0; y < grid_; ++y) {
            for (int x = 0; x < grid_; ++x) {
                const auto mine = Key(old(x, y));
                std::map<decltype(mine), std::pair<int, engine::Color>> around;
                bool alone = true;
                const int n[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& p : n) {
                    // Outside the grid counts as empty in the vote but does not stop a cell being
                    // alone. A lone corner cell has two such votes, so even when its two real
                    // neighbours agree the tie of 2 to 2 makes it empty.
                    if (p[0] < 0 || p[1] < 0 || p[0] >= grid_ || p[1] >= grid_) {
                        auto& v = around[Key(engine::Color{0, 0, 0, 0})];
                        ++v.first;
                        v.second = engine::Color{0, 0, 0, 0};
                        continue;
                    }
                    const auto k = Key(old(p[0], p[1]));
                    alone &= k != mine;
                    auto& v = around[k];
                    ++v.first;
                    v.second = old(p[0], p[1]);
                }
                if (!alone) continue;
                const auto best = std::max_element(around.begin(), around.end(), [](const auto& a, const auto& b) {
                    return a.second.first < b.second.first;
                });
                at(x, y) = best->second.second;
                changed = true;
            }
        }
        if (!changed) break;
    }
}

void GridArt::SnapToConversionLevels() {
    int sizeIndex = -1;
    for (int s = app::StartScreenController::kMinSizeIndex; s <= app::StartScreenController::kMaxSizeIndex; ++s)
        if (app::StartScreenController::ReturnGridSize(s) == grid_) sizeIndex = s;
    // A grid the app does not offer has no conversion levels, so its colours stay as drawn.
    if (sizeIndex < 0) return;
    const double p = app::StartScreenController::GetPrecision(sizeIndex, app::StartScreenController::kMaxDifficulty);
    const double top = std::floor(p) / p;  // the highest level that is not above 1
    // Of the levels around each channel, the combination that looks closest to the colour: plain
    // rounding per channel can turn a brown olive on coarse levels.
    for (auto& c : cells_) {
        // Empty cells stay empty; any other cell comes out with alpha 1, since each candidate
        // below is opaque.
        if (c.a <= 0) continue;
        const Lab want = ToLab(c);
        const float channel[3] = {c.r, c.g, c.b};
        float lo[3], hi[3];
        // With p = 4.5 a channel of 0.5 lies at 2.25 steps, between 2 / 4.5 = 0.444 and 3 / 4.5 =
        // 0.667. A channel of 1 gets 4 / 4.5 = 0.889 for both, because top caps the upper level.
        for (int k = 0; k < 3; ++k) {
            lo[k] = static_cast<float>(std::min(std::floor(channel[k] * p) / p, top));
            hi[k] = static_cast<float>(std::min(std::ceil(channel[k] * p) / p, top));
        }
        engine::Color best = c;
        double bestDistance = 1e9;
        // The three bits of m pick the upper or lower level for red, green and blue: m = 5 takes
        // upper red, lower green and upper blue.
        for (int m = 0; m < 8; ++m) {
            const engine::Color t{m & 1 ? hi[0] : lo[0], m & 2 ? hi[1] : lo[1], m & 4 ? hi[2] : lo[2], 1.0f};
            const Lab got = ToLab(t);
            // Losing colourfulness counts extra: light skin on coarse levels reads as skin when
            // it turns pinker, not when it turns white.
            const double fade = std::max(0.0, std::hypot(want.a, want.b) - std::hypot(got.a, got.b));
            const double d = Ciede2000(want, got) + 0.5 * fade;
            if (d < bestDistance) bestDistance = d, best = t;
        }
        c = best;
    }
}

engine::Texture2D GridArt::Render() const {
    const int side = grid_ * kPixelsPerCell;
    engine::Texture2D image(side, side);
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            // Image rows count from the bottom and cell rows from the top, so the row is flipped:
            // on a grid of 10, pixel rows 0 to 7 show cell row 9.
            const engine::Color& c = at(px / kPixelsPerCell, grid_ - 1 - py / kPixelsPerCell);
            image.SetPixel(px, py, c.a > 0 ? engine::Color{c.r, c.g, c.b, 1.0f} : engine::Color{0, 0, 0, 0});
        }
    return image;
}

}  // namespace content
