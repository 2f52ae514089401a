/*
 * Measures and repairs pictures stored as a palette plus a grid of palette indices, where a
 * negative index is an empty cell. BleedTransparent and SettleEdges prepare source art, and
 * SourceAtGrid averages it into one reference colour per cell, in the same cell order as the
 * record. RefitColours, SmoothSpecks and Measure use that reference; one of the wrong size turns
 * the comparison off. The repairs edit the record in place, and MergeCloseColours and SmoothSpecks
 * finish with CleanPalette, which renumbers the palette, so indices held from before a repair may
 * no longer fit. Sign and Likeness compare two pictures by where their colours change, whatever
 * the colours are.
 */
#include "tools/content/content_measure.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace content {

namespace {

constexpr double kPi = std::numbers::pi;

double Deg(double rad) { return rad * 180.0 / kPi; }
double Rad(double deg) { return deg * kPi / 180.0; }

// Undoes the sRGB encoding so that channels can be mixed as amounts of light: 0.5 becomes about
// 0.214. Values outside 0..1 are clamped first.
double Linear(float channel) {
    const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The straight line replaces the cube root near zero, where the root's slope grows without bound.
// The two meet at t = (6/29)^3, where both give 6/29.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// Hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double b, double a) {
    // With signed zeros atan2 can also return 180 degrees, so a neutral colour is pinned to 0.
    // Ciede2000 relies on that when it averages hues.
    if (a == 0 && b == 0) return 0;
    const double h = Deg(std::atan2(b, a));
    // atan2 gives -180..180, so -90 becomes 270.
    return h < 0 ? h + 360 : h;
}

}  // namespace

// Goes from linear RGB through XYZ to Lab. The divisors are the row sums of the matrix, so white
// gives 1 on each axis and lands at L = 100 with a and b at 0. Alpha plays no part.
Lab ToLab(const engine::Color& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Colour difference by the CIEDE2000 formula: 0 for equal colours, and the same in either order.
// Lightness, chroma and hue differences are each divided by a weight that depends on where the
// pair lies, then combined.
double Ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for greyish colours. The factor 1 + g is 1.5 at zero chroma and falls
    // towards 1 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const double h1 = Hue(p.b, a1), h2 = Hue(q.b, a2);

    const double dL = q.L - p.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    // Hue means nothing when either colour is neutral, so dh stays 0 then. Otherwise the short way
    // round the circle is taken: from 350 to 10 is -340, which becomes +20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Rad(dh / 2));

    const double lMean = (p.L + q.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // If either colour is neutral the sum is left as it is: the neutral hue is 0, so the sum is
    // already the other colour's hue.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // A plain mean of 350 and 10 would be 180, the opposite hue. They lie more than 180 apart
        // and sum to 360, so the result is (360 - 360) / 2 = 0.
        if (std::abs(h1 - h2) <= 180) hMean /= 2;
        else hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hMean - 30)) + 0.24 * std::cos(Rad(2 * hMean)) +
                     0.32 * std::cos(Rad(3 * hMean + 6)) - 0.20 * std::cos(Rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    // The lightness weight is 1 at a mean L of 50 and grows towards both ends, reaching about 1.75
    // at 100.
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Ties chroma and hue differences together for blues. dTheta peaks at 30 for a mean hue of 275
    // and fades quickly on either side, so elsewhere this term is close to 0.
    const double rt = -std::sin(Rad(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// Gives fully transparent pixels the colour of a nearby visible one while their alpha stays 0.
// This matters because SettleEdges can make such pixels opaque, which brings their hidden colour
// into the averages. An image with no visible pixel keeps its colours.
void BleedTransparent(engine::Texture2D& image) {
    const int w = image.width(), h = image.height();
    std::vector<engine::Color::Bytes> px(image.GetPixels32().begin(), image.GetPixels32().end());
    std::vector<std::uint8_t> known(px.size());
    std::vector<int> frontier;
    for (int i = 0; i < w * h; ++i) {
        // A partly transparent pixel counts as visible: it keeps its own colour and passes it on.
        known[i] = px[i].a != 0;
        if (known[i]) frontier.push_back(i);
    }
    // Breadth-first from the visible pixels, in a fixed order, so the result depends on the
    // image alone.
    std::vector<int> next;
    while (!frontier.empty()) {
        next.clear();
        for (int i : frontier) {
            const int x = i % w, y = i / w;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (known[j]) continue;
                // Marked when queued rather than when visited, so a pixel reached from two sides
                // is queued once and keeps the first colour.
                known[j] = 1;
                // px[i] was filled in an earlier ring, so colours travel outwards step by step.
                px[j] = {px[i].r, px[i].g, px[i].b, 0};
                next.push_back(j);
            }
        }
        frontier.swap(next);
    }
    image.SetPixels32(px);
}

// Makes each grid block wholly opaque or wholly transparent and leaves the colours alone, so a
// block's hidden pixels need sensible colours beforehand.
engine::Texture2D SettleEdges(const engine::Texture2D& bled, int grid) {
    engine::Texture2D out = bled;
    const int w = bled.width(), h = bled.height();
    // The longer side sets the block size: 512 pixels on a grid of 32 give 16. A grid of 0, or one
    // finer than the image, gives 0 and an unchanged copy.
    const int block = grid > 0 ? std::max(w, h) / grid : 0;
    if (block <= 0) return out;
    std::vector<engine::Color::Bytes> px(bled.GetPixels32().begin(), bled.GetPixels32().end());
    for (int y0 = 0; y0 < h; y0 += block) {
        for (int x0 = 0; x0 < w; x0 += block) {
            // Blocks at the right and bottom may be cut short; the cover test uses the trimmed
            // area.
            const int x1 = std::min(w, x0 + block), y1 = std::min(h, y0 + block);
            long cover = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) cover += px[static_cast<std::size_t>(y) * w + x].a;
            // Half cover is enough. In a 2 x 2 block with two opaque pixels, 2 * 510 equals 255 *
            // 4, so it becomes solid.
            const bool solid = 2 * cover >= 255L * (x1 - x0) * (y1 - y0);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) px[static_cast<std::size_t>(y) * w + x].a = solid ? 255 : 0;
        }
    }
    out.SetPixels32(px);
    return out;
}

// Averages a square block of source pixels for each cell. The source must hold at least width *
// block by height * block pixels, so its proportions should match the grid's. If it is smaller
// than the grid, every reference cell stays transparent.
std::vector<engine::Color> SourceAtGrid(const engine::Texture2D& source, int width, int height) {
    std::vector<engine::Color> out(static_cast<std::size_t>(width) * height, engine::Color{0, 0, 0, 0});
    if (width <= 0 || height <= 0) return out;
    const int block = std::max(source.width(), source.height()) / std::max(width, height);
    if (block <= 0) return out;
    const auto px = source.GetPixels32();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            double r = 0, g = 0, b = 0;
            bool opaque = true;
            for (int j = 0; j < block; ++j) {
                for (int i = 0; i < block; ++i) {
                    const auto& p = px[static_cast<std::size_t>(y * block + j) * source.width() + (x * block + i)];
                    // One pixel short of full alpha gives the cell alpha 0, and the functions that
                    // use the reference then skip that cell.
                    opaque &= p.a == 255;
                    r += p.r, g += p.g, b += p.b;
                }
            }
            // Dividing by 255 times the pixel count averages and scales to 0..1 in one step.
            const double n = 255.0 * block * block;
            out[app::PixelArtPhotoHolder::CellIndex(x, y, height)] =
                engine::Color{static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n),
                              opaque ? 1.0f : 0.0f};
        }
    }
    return out;
}

// Folds colours with fewer than minCells cells into a similar one, then removes unused palette
// entries. With minCells 1 nothing can be folded, and the call just closes gaps in the palette.
// Non-negative fields must be valid palette indices, since they index the counts directly.
CleanResult CleanPalette(app::PixelArtPhotoHolder& record, int minCells) {
    CleanResult result;
    const int n = static_cast<int>(record.colors.size());
    const int w = record.width, h = record.height;
    std::vector<int> count(n);
    for (auto f : record.fields)
        if (f >= 0) ++count[f];
    std::vector<Lab> lab;
    for (const auto& c : record.colors) lab.push_back(ToLab(c));

    while (true) {
        int rare = -1;
        // Takes the rarest colour first, the lowest index on a tie. Each fold empties one colour,
        // so the loop ends.
        for (int i = 0; i < n; ++i)
            if (count[i] > 0 && count[i] < minCells && (rare < 0 || count[i] < count[rare])) rare = i;
        if (rare < 0) break;
        std::vector<std::uint8_t> touches(n);
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (record.fields[app::PixelArtPhotoHolder::CellIndex(x, y, h)] != rare) continue;
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& a : around) {
                    if (a[0] < 0 || a[1] < 0 || a[0] >= w || a[1] >= h) continue;
                    const int f = record.fields[app::PixelArtPhotoHolder::CellIndex(a[0], a[1], h)];
                    if (f >= 0 && f != rare) touches[f] = 1;
                }
            }
        }
        const bool touchesAny = std::find(touches.begin(), touches.end(), 1) != touches.end();
        int into = -1;
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < n; ++i) {
            // A colour that touches others may only join one of those, so the cells blend into
            // their surroundings. If it touches none, any colour in use may take it.
            if (i == rare || count[i] == 0 || (touchesAny && !touches[i])) continue;
            const double d = Ciede2000(lab[rare], lab[i]);
            if (d < best) best = d, into = i;
        }
        if (into < 0) break;  // the picture's only colour: nothing to merge with
        for (auto& f : record.fields)
            if (f == rare) f = static_cast<std::int16_t>(into);
        // The enlarged count can lift a colour over the limit. With minCells 4 and counts 2 and 3,
        // folding the first into the second gives 5, which then stays.
        count[into] += count[rare];
        count[rare] = 0;
        ++result.merged;
    }

    // Counts of 5, 0 and 3 give the new numbers 0, -1 and 1. The -1 is never written to a cell,
    // because no cell uses that colour.
    std::vector<std::int16_t> renumber(n, -1);
    std::vector<engine::Color> kept;
    for (int i = 0; i < n; ++i) {
        if (count[i] == 0) continue;
        renumber[i] = static_cast<std::int16_t>(kept.size());
        kept.push_back(record.colors[i]);
    }
    for (auto& f : record.fields)
        if (f >= 0) f = renumber[f];
    // Includes entries that were unused from the start, so it can exceed the number merged.
    result.dropped = n - static_cast<int>(kept.size());
    record.colors = std::move(kept);
    return result;
}

// Sets each palette colour to the mean of the reference over the cells that use it. A colour
// without any opaque reference cell keeps its value, and a reference of another size changes
// nothing.
void RefitColours(app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference) {
    if (reference.size() != record.fields.size()) return;
    const std::size_t n = record.colors.size();
    // Four slots per colour: red, green, blue and the number of cells, so colour 2 uses slots 8 to
    // 11.
    std::vector<double> sum(4 * n, 0.0);
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const int f = record.fields[i];
        if (f < 0 || reference[i].a <= 0) continue;
        // Averaged in linear light, as the eye mixes the art's soft edges.
        sum[4 * f] += Linear(reference[i].r);
        sum[4 * f + 1] += Linear(reference[i].g);
        sum[4 * f + 2] += Linear(reference[i].b);
        sum[4 * f + 3] += 1;
    }
    // The inverse of Linear, needed because the palette stores encoded values.
    auto encode = [](double v) {
        return static_cast<float>(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    for (std::size_t k = 0; k < n; ++k) {
        const double m = sum[4 * k + 3];
        if (m <= 0) continue;
        record.colors[k] = {encode(sum[4 * k] / m), encode(sum[4 * k + 1] / m), encode(sum[4 * k + 2] / m), 1.0f};
    }
}

// Repeatedly joins the closest pair of used colours until none is nearer than minDistance. The
// surviving colour keeps its value, so the Lab list needs no update. Returns the number of joins.
int MergeCloseColours(app::PixelArtPhotoHolder& record, double minDistance) {
    const int n = static_cast<int>(record.colors.size());
    std::vector<int> count(n);
    for (auto f : record.fields)
        if (f >= 0) ++count[f];
    std::vector<Lab> lab;
    for (const auto& c : record.colors) lab.push_back(ToLab(c));
    int merged = 0;
    while (true) {
        int a = -1, b = -1;
        // Starting at the limit makes one comparison do both jobs: it finds the closest pair and
        // ignores pairs at or beyond minDistance.
        double best = minDistance;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                if (count[i] == 0 || count[j] == 0) continue;
                const double d = Ciede2000(lab[i], lab[j]);
                if (d < best) best = d, a = i, b = j;
            }
        if (a < 0) break;
        // The colour with more cells survives, so fewer cells change; on a tie the lower index
        // does.
        if (count[a] < count[b]) std::swap(a, b);
        for (auto& f : record.fields)
            if (f == b) f = static_cast<std::int16_t>(a);
        count[a] += count[b];
        count[b] = 0;
        ++merged;
    }
    if (merged) CleanPalette(record, 1);
    return merged;
}

// A speck is a filled cell with no side neighbour of its own colour. Recolours cells until specks
// are at most targetShare of the filled cells, or no acceptable move is left, and returns the
// number of changes. A cell with a usable reference never takes a colour further than maxShift
// from it.
int SmoothSpecks(app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference, double targetShare,
                 double maxShift) {
    const int w = record.width, h = record.height;
    auto& f = record.fields;
    std::vector<Lab> lab;
    for (const auto& c : record.colors) lab.push_back(ToLab(c));
    const bool measured = reference.size() == f.size();
    std::vector<Lab> ref(measured ? f.size() : 0);
    std::vector<std::uint8_t> hasRef(f.size());
    for (std::size_t i = 0; measured && i < f.size(); ++i) {
        hasRef[i] = reference[i].a > 0;
        if (hasRef[i]) ref[i] = ToLab(reference[i]);
    }
    auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= w || y >= h ? -1 : static_cast<int>(app::PixelArtPhotoHolder::CellIndex(x, y, h));
    };
    // Returns 0 or 1 so results can be added up. Empty cells and positions off the grid give 0,
    // which lets localSpecks ask about neighbours without bounds checks.
    auto isolated = [&](int x, int y) {
        const int i = at(x, y);
        if (i < 0 || f[i] < 0) return 0;
        const int around[4] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
        for (int j : around)
            if (j >= 0 && f[j] == f[i]) return 0;
        return 1;
    };
    // Specks around (x, y) and its four neighbours: all a change of (x, y) can alter.
    auto localSpecks = [&](int x, int y) {
        return isolated(x, y) + isolated(x - 1, y) + isolated(x + 1, y) + isolated(x, y - 1) + isolated(x, y + 1);
    };
    // Without a usable reference the cost is 0, so the move is judged by the specks it clears.
    auto shift = [&](int i, int colour) { return measured && hasRef[i] ? Ciede2000(ref[i], lab[colour]) : 0.0; };
    int cells = 0, specks = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            cells += f[at(x, y)] >= 0;
            specks += isolated(x, y);
        }
    // Rounds down: a share of 0.02 of 149 cells allows 2 specks.
    const int allowed = static_cast<int>(targetShare * cells);
    struct Move {
        int cell, x, y, colour, gain;
        double extra;  // how much further from the art the changed cell gets
    };
    // The best move of (x, y)'s speck as things stand, if any.
    auto bestMove = [&](int x, int y, Move& best) {
        const int p = at(x, y);
        const int own = f[p];
        bool found = false;
        const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& a : around) {
            const int q = at(a[0], a[1]);
            if (q < 0 || f[q] < 0) continue;
            // Either the speck takes its neighbour's colour, or the neighbour takes the speck's
            // and the two form a run.
            const Move options[2] = {{p, x, y, f[q], 0, 0}, {q, a[0], a[1], own, 0, 0}};
            for (Move m : options) {
                const double cost = shift(m.cell, m.colour);
                if (cost > maxShift) continue;
                // Tries the move on the grid itself, counts again and puts the old colour back, so
                // planning leaves the record unchanged.
                const int before = localSpecks(m.x, m.y);
                const std::int16_t old = f[m.cell];
                f[m.cell] = static_cast<std::int16_t>(m.colour);
                m.gain = before - localSpecks(m.x, m.y);
                f[m.cell] = old;
                if (m.gain <= 0) continue;
                // Costs are compared per speck cleared: going from distance 2 to 6 while clearing
                // two specks counts as 2. The value is negative when the new colour is nearer to
                // the art.
                m.extra = (cost - shift(m.cell, old)) / m.gain;
                // Cheapest per speck cleared; of equals the one that clears more (joining a run
                // of specks up rather than wiping one out).
                if (!found || m.extra < best.extra - 1e-9 || (m.extra <= best.extra + 1e-9 && m.gain > best.gain))
                    best = m, found = true;
            }
        }
        return found;
    };
    int changed = 0;
    // Cheapest first, until few enough specks are left: each round plans every speck's best move
    // and carries out those that still pay when their turn comes.
    for (int round = 0; round < 8 && specks > allowed; ++round) {
        std::vector<Move> plan;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                Move m{};
                if (isolated(x, y) && bestMove(x, y, m)) plan.push_back(m);
            }
        if (plan.empty()) break;
        // The stable sort keeps equal costs in scan order, so the same picture gives the same
        // result.
        std::stable_sort(plan.begin(), plan.end(), [](const Move& a, const Move& b) { return a.extra < b.extra; });
        int changedNow = 0;
        for (const Move& m : plan) {
            if (specks <= allowed) break;
            // Earlier moves in this round may have changed the surroundings, so the gain is
            // measured again and a move that no longer helps is undone.
            const int before = localSpecks(m.x, m.y);
            const std::int16_t old = f[m.cell];
            f[m.cell] = static_cast<std::int16_t>(m.colour);
            const int gain = before - localSpecks(m.x, m.y);
            if (gain <= 0) {
                f[m.cell] = old;
                continue;
            }
            // Subtracting the local gain keeps the total exact without recounting the grid, since
            // a change affects just the five cells in localSpecks.
            specks -= gain;
            ++changedNow;
        }
        changed += changedNow;
        if (changedNow == 0) break;
    }
    if (changed) CleanPalette(record, 1);
    return changed;
}

// When pale colours make up more than the given share of the picture's edge, fills the empty cells
// around it with a dark colour. Returns the number of cells filled, or 0 when the share is low
// enough.
int OutlinePale(app::PixelArtPhotoHolder& record, double share) {
    const PictureStats before = Measure(record, {});
    if (before.PaleEdgeShare() <= share || record.colors.empty()) return 0;
    const int w = record.width, h = record.height;
    int darkest = -1;
    // Above the largest L of 100, so the first colour is accepted.
    double darkestL = 101;
    for (int i = 0; i < static_cast<int>(record.colors.size()); ++i) {
        const double l = ToLab(record.colors[i]).L;
        if (l < darkestL) darkestL = l, darkest = i;
    }
    int outline = darkest;
    // Even the darkest colour is too light to serve as an outline here, so a dark grey is added.
    // It goes at the end, which leaves existing indices valid.
    if (darkestL > 50) {
        outline = static_cast<int>(record.colors.size());
        record.colors.push_back(engine::Color{0.36f, 0.37f, 0.40f, 1});
    }
    // Cells are collected first and filled afterwards. Filling during the scan would make new
    // outline cells count as picture, and the outline would spread.
    std::vector<std::size_t> ring;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const std::size_t i = app::PixelArtPhotoHolder::CellIndex(x, y, h);
            if (record.fields[i] >= 0) continue;
            bool touches = false;
            // Checks all eight neighbours, so the outline also closes diagonally at corners.
            for (int dx = -1; dx <= 1 && !touches; ++dx)
                for (int dy = -1; dy <= 1 && !touches; ++dy) {
                    const int ax = x + dx, ay = y + dy;
                    if ((dx || dy) && ax >= 0 && ay >= 0 && ax < w && ay < h)
                        touches = record.fields[app::PixelArtPhotoHolder::CellIndex(ax, ay, h)] >= 0;
                }
            if (touches) ring.push_back(i);
        }
    for (std::size_t i : ring) record.fields[i] = static_cast<std::int16_t>(outline);
    return static_cast<int>(ring.size());
}

// Gathers the statistics without changing the record. Reference distances are added only when the
// reference has one entry per cell.
PictureStats Measure(const app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference) {
    PictureStats s;
    const int n = static_cast<int>(record.colors.size());
    const int w = record.width, h = record.height;
    std::vector<int> count(n);
    std::vector<Lab> lab;
    for (const auto& c : record.colors) lab.push_back(ToLab(c));
    const bool measured = reference.size() == record.fields.size();
    const Lab white = ToLab(engine::Color{1, 1, 1, 1});
    std::vector<std::uint8_t> pale;
    for (const Lab& l : lab) pale.push_back(Ciede2000(l, white) < kPaleOnWhite);
    double sum = 0;
    int compared = 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const std::size_t i = app::PixelArtPhotoHolder::CellIndex(x, y, h);
            const int f = record.fields[i];
            // Indices beyond the palette are skipped like empty cells, because count, pale and lab
            // have no entry for them.
            if (f < 0 || f >= n) continue;
            ++s.cells;
            ++count[f];
            // A side off the grid or next to an empty cell makes this an edge cell, so the rim of
            // an enclosed hole counts as well. Neither kind of side stops a cell from being
            // isolated.
            bool alone = true, edge = false;
            const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& a : around) {
                if (a[0] < 0 || a[1] < 0 || a[0] >= w || a[1] >= h) {
                    edge = true;
                    continue;
                }
                const int g = record.fields[app::PixelArtPhotoHolder::CellIndex(a[0], a[1], h)];
                alone &= g != f;
                edge |= g < 0;
            }
            s.isolated += alone;
            s.edgeCells += edge;
            s.paleEdge += edge && pale[f];
            if (measured && reference[i].a > 0) {
                const double d = Ciede2000(ToLab(reference[i]), lab[f]);
                sum += d;
                ++compared;
                s.worstCell = std::max(s.worstCell, d);
            }
        }
    }
    s.colours = n;
    s.fewestCells = std::numeric_limits<int>::max();
    for (int c : count) {
        s.unused += c == 0;
        // Counts colours in use on one to three cells; unused ones are counted separately above.
        s.underMin += c > 0 && c < 4;
        if (c > 0) s.fewestCells = std::min(s.fewestCells, c);
    }
    // The starting maximum survives only if no colour is used, and is then reported as 0.
    if (s.fewestCells == std::numeric_limits<int>::max()) s.fewestCells = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (count[i] > 0 && count[j] > 0) {
                const double d = Ciede2000(lab[i], lab[j]);
                // A negative value stands for no pair found yet, so the first pair is accepted.
                if (s.closestPair < 0 || d < s.closestPair) s.closestPair = d;
            }
    if (measured) s.error = compared ? sum / compared : 0.0;
    return s;
}

// The limits belong to the higher step: 999 gives 0, 1000 gives 1 and 5000 gives 2.
int TileDifficulty(int cells) { return cells < 1000 ? 0 : cells < 5000 ? 1 : 2; }

namespace {

// Positions are fractions of the picture's longer side, so one set of pairs serves pictures of
// different sizes.
struct PointPair {
    double u1, v1, u2, v2;
};

// The same pairs for every picture: points anywhere, partners within a tenth of the picture.
const std::vector<PointPair>& Pairs() {
    static const std::vector<PointPair> pairs = [] {
        std::vector<PointPair> out;
        // A fixed seed repeats the same sequence in each run. Changing it, or the order of the
        // unit calls below, makes new signatures incomparable with earlier ones.
        std::uint64_t state = 0x2545F4914F6CDD1Dull;
        auto unit = [&] {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            // Keeps the top 53 bits and divides by 2^53, which gives a value from 0 up to but not
            // including 1.
            return static_cast<double>(state >> 11) / 9007199254740992.0;
        };
        while (out.size() < static_cast<std::size_t>(Signature::kPairs)) {
            const double u = unit(), v = unit();
            const double u2 = u + (unit() - 0.5) * 0.2, v2 = v + (unit() - 0.5) * 0.2;
            // A partner outside the picture discards the whole pair, and the loop draws on until
            // kPairs are found.
            if (u2 < 0 || v2 < 0 || u2 >= 1 || v2 >= 1) continue;
            out.push_back({u, v, u2, v2});
        }
        return out;
    }();
    return pairs;
}

}  // namespace

// Records two facts per pair: whether its two points have different indices, and whether the first
// lies on a filled cell. Palette values do not enter, so a recoloured copy gets the same
// signature.
Signature Sign(const app::PixelArtPhotoHolder& record) {
    Signature s;
    const int side = std::max(record.width, record.height);
    auto cellAt = [&](double u, double v) -> int {
        const int x = static_cast<int>(u * side), y = static_cast<int>(v * side);
        // Both axes are scaled by the longer side to keep the proportions, so points beyond the
        // shorter side count as empty.
        if (x >= record.width || y >= record.height) return -1;
        return record.fields[app::PixelArtPhotoHolder::CellIndex(x, y, record.height)];
    };
    for (const PointPair& p : Pairs()) {
        const int a = side > 0 ? cellAt(p.u1, p.v1) : -1, b = side > 0 ? cellAt(p.u2, p.v2) : -1;
        s.differs.push_back(a != b);
        s.filled.push_back(a >= 0);
    }
    return s;
}

// Compares pair by pair, so both signatures must come from the same set of pairs. The result runs
// from 0 to 1, where 1 means that the same pairs differ in both.
double Likeness(const Signature& x, const Signature& y) {
    int both = 0, either = 0, silhouette = 0;
    for (std::size_t i = 0; i < x.differs.size(); ++i) {
        both += x.differs[i] && y.differs[i];
        either += x.differs[i] || y.differs[i];
        silhouette += x.filled[i] != y.filled[i];
    }
    // More than a twentieth of the first points disagree on filled or empty: of 1000 pairs, 51
    // mismatches return 0 while 50 go on.
    if (silhouette > static_cast<int>(x.filled.size()) / 20) return 0;  // outlines differ
    // Neither picture has a differing pair, so they count as alike; this also avoids a division by
    // zero below.
    if (either == 0) return 1.0;
    // Against chance: two busy pictures split many of the same pairs without being alike.
    const double n = static_cast<double>(x.differs.size());
    const double px = std::count(x.differs.begin(), x.differs.end(), 1) / n;
    const double py = std::count(y.differs.begin(), y.differs.end(), 1) / n;
    // The overlap expected from unrelated pictures. If half the pairs differ in each, it is 0.25 /
    // 0.75, or 1/3, and a measured overlap of 0.6 then scores (0.6 - 1/3) / (2/3) = 0.4.
    const double chance = px * py / (px + py - px * py);
    const double jaccard = both / static_cast<double>(either);
    // Chance reaches 1 only when all pairs differ in both pictures, where the division would fail.
    // Overlap below chance is raised to 0.
    return chance >= 1 ? 1.0 : std::max(0.0, (jaccard - chance) / (1 - chance));
}

// The limit applies after the chance correction: with half the pairs differing in each picture,
// the raw overlap must reach about 0.73.
bool NearDuplicate(const Signature& x, const Signature& y) { return Likeness(x, y) >= 0.6; }

}  // namespace content
