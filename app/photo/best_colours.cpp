/*
 * Reduces a grid of colours to a small palette and gives each cell the number of its palette
 * entry. Choose moves the cells into Lab, seeds centres by median cut, refines them by k-means,
 * merges near colours and then applies the rules on rare colours and lone cells before it converts
 * the centres back to bytes. Plain Lab distance does the bulk comparisons and CIEDE2000 the ones
 * where the eye's judgement matters. CentreBlocks turns a photo into such a grid, Reduce recolours
 * an image in place and MeanError measures how far two grids differ. Calls share only a lookup
 * table that stays constant once built.
 */
#include "app/photo/best_colours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "engine/render/texture2d.hpp"

namespace app::best_colours {

namespace {

// An upper bound: Means stops earlier once a round after the first moves no cell.
constexpr int kMeansRounds = 16;
// The final pick weighs this many nearest candidates (by plain Lab distance) with CIEDE2000.
constexpr int kFinalCandidates = 3;

// Linear light for each sRGB byte, built on the first call and only read afterwards, so ToLab
// needs no power function per pixel. Bytes 0 to 10 take the straight part of the curve (10 / 255
// is about 0.0392), and from 11 on (about 0.0431) the power part applies.
const std::array<float, 256>& LinearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[static_cast<std::size_t>(i)] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// The cube root used by Lab, with a straight line near zero where the root would be too steep.
// Both pieces give 6/29 at t = (6/29)^3, so there is no jump.
double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// Undoes LabF; the limit is 6/29 here because it is compared with the result of the root, not with
// its input.
double LabFInverse(double f) {
    constexpr double d = 6.0 / 29.0;
    return f > d ? f * f * f : 3 * d * d * (f - 4.0 / 29.0);
}

// Linear light to an sRGB byte. A Lab mean can lie outside what sRGB can show, so the input is
// clamped first; this also keeps a negative number away from the fractional power.
std::uint8_t Gamma(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255));
}

// Hue angle in degrees from 0 to 360, with b first as in atan2: b = -1, a = 0 gives -90 and so
// 270. Grey has no hue and gets 0, which the hue mean in Ciede2000 relies on.
double Hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) * 180 / std::numbers::pi;
    return h < 0 ? h + 360 : h;
}

// Stays squared because its callers only compare distances, and the order is the same without the
// root.
float Distance2(const Lab& p, const Lab& q) {
    const float dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dL * dL + da * da + db * db;
}

// Adds up in double so that many float cells lose little precision; the mean of no cells is a zero
// Lab rather than a division by zero.
struct Sum {
    double L = 0, a = 0, b = 0;
    int n = 0;
    void Add(const Lab& c) {
        L += c.L;
        a += c.a;
        b += c.b;
        ++n;
    }
    Lab Mean() const {
        return n ? Lab{static_cast<float>(L / n), static_cast<float>(a / n), static_cast<float>(b / n)} : Lab{};
    }
};

// Seeds: the means of up to kMaxColours boxes, splitting the box of the largest squared error at
// the median of its widest axis.
std::vector<Lab> MedianCut(const std::vector<Lab>& lab) {
    // Boxes are ranges of this index list, so splitting one reorders indices and leaves the cells
    // in place.
    std::vector<int> order(lab.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    struct Box {
        int begin, end;
        double error;
        int axis;
    };
    auto component = [&](int cell, int axis) {
        const Lab& c = lab[static_cast<std::size_t>(cell)];
        return axis == 0 ? c.L : axis == 1 ? c.a : c.b;
    };
    // The error is the sum of squared deviations, not divided by the cell count, so a large box
    // with moderate spread can be split before a tiny one with strong spread.
    auto measure = [&](int begin, int end) {
        Box box{begin, end, 0, 0};
        Sum s;
        for (int i = begin; i < end; ++i) s.Add(lab[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
        const Lab m = s.Mean();
        double var[3] = {0, 0, 0};
        for (int i = begin; i < end; ++i) {
            const Lab& c = lab[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
            var[0] += (c.L - m.L) * (c.L - m.L);
            var[1] += (c.a - m.a) * (c.a - m.a);
            var[2] += (c.b - m.b) * (c.b - m.b);
        }
        box.error = var[0] + var[1] + var[2];
        box.axis = static_cast<int>(std::max_element(var, var + 3) - var);
        return box;
    };
    std::vector<Box> boxes{measure(0, static_cast<int>(order.size()))};
    while (static_cast<int>(boxes.size()) < kMaxColours) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& x, const Box& y) { return x.error < y.error; });
        // Stops early when even the worst box holds a single colour; an image with few colours
        // therefore gives fewer seeds.
        if (widest->error <= 0 || widest->end - widest->begin < 2) break;
        // A copy is needed: the box is overwritten below while its end is still to be read, and
        // push_back may move the vector's contents.
        const Box box = *widest;
        const int mid = box.begin + (box.end - box.begin) / 2;
        // Only the partition around the median matters, so a full sort is not needed. With at
        // least two cells in the box, mid lies strictly inside and neither half is empty.
        std::nth_element(order.begin() + box.begin, order.begin() + mid, order.begin() + box.end,
                         [&](int x, int y) { return component(x, box.axis) < component(y, box.axis); });
        *widest = measure(box.begin, mid);
        boxes.push_back(measure(mid, box.end));
    }
    std::vector<Lab> seeds;
    for (const Box& box : boxes) {
        Sum s;
        for (int i = box.begin; i < box.end; ++i) s.Add(lab[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
        seeds.push_back(s.Mean());
    }
    return seeds;
}

// On a tie the lower index wins, which keeps the assignment stable from round to round.
int Nearest(const Lab& c, const std::vector<Lab>& centres) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const float d = Distance2(c, centres[k]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// The centre nearest to the eye: CIEDE2000 over the few nearest by plain Lab distance.
int NearestToTheEye(const Lab& c, const std::vector<Lab>& centres) {
    // Kept sorted with the worst candidate last, so a new centre only has to beat that one. Slots
    // still at -1 mean there are fewer centres than candidates.
    std::array<std::pair<float, int>, kFinalCandidates> near;
    near.fill({std::numeric_limits<float>::max(), -1});
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const float d = Distance2(c, centres[k]);
        if (d >= near.back().first) continue;
        near.back() = {d, static_cast<int>(k)};
        std::sort(near.begin(), near.end());
    }
    int best = near[0].second;
    double bestDistance = std::numeric_limits<double>::max();
    for (const auto& [d, k] : near) {
        if (k < 0) break;
        const double e = Ciede2000(c, centres[static_cast<std::size_t>(k)]);
        if (e < bestDistance) {
            bestDistance = e;
            best = k;
        }
    }
    return best;
}

// The clustering under way: a centre per colour and a colour per cell.
struct Clusters {
    // Only a reference: the cells must outlive the clusters, and copies of a Clusters share them
    // while having their own centres and assignment.
    const std::vector<Lab>& lab;
    std::vector<Lab> centres;
    std::vector<int> of;

    std::vector<int> Counts() const {
        std::vector<int> n(centres.size(), 0);
        for (int k : of) ++n[static_cast<std::size_t>(k)];
        return n;
    }

    // Centres become their cells' means (unless `move` is false); colours without cells go, the
    // rest keep their order.
    void Recentre(bool move = true) {
        // Rebuilds the centres from the assignment. Each index in `of` must be valid on entry and
        // is valid again on return, but indices held elsewhere go stale when a colour disappears.
        // For example, with counts 5, 0, 3 the third colour becomes number 1.
        std::vector<Sum> sums(centres.size());
        for (std::size_t i = 0; i < of.size(); ++i) sums[static_cast<std::size_t>(of[i])].Add(lab[i]);
        std::vector<int> renumber(centres.size(), -1);
        std::vector<Lab> kept;
        for (std::size_t k = 0; k < sums.size(); ++k)
            if (sums[k].n > 0) {
                renumber[k] = static_cast<int>(kept.size());
                kept.push_back(move ? sums[k].Mean() : centres[k]);
            }
        for (int& k : of) k = renumber[static_cast<std::size_t>(k)];
        centres = std::move(kept);
    }

    // Plain k-means: assign each cell to its nearest centre, then move the centres to the means of
    // their cells.
    void Means() {
        for (int round = 0; round < kMeansRounds; ++round) {
            bool moved = false;
            for (std::size_t i = 0; i < of.size(); ++i) {
                const int k = Nearest(lab[i], centres);
                moved |= k != of[i];
                of[i] = k;
            }
            Recentre();
            // The first round never ends the loop: its Recentre may have moved the centres even if
            // no cell changed its number, so the assignment is tested against them once more.
            if (!moved && round > 0) break;
        }
    }

    // Folds the two nearest colours together while they are closer than kMergeDistance and more
    // than `floor` are left.
    bool MergeNearest(int floor) {
        if (static_cast<int>(centres.size()) <= floor) return false;
        // Starting at the limit means that only pairs strictly below it can be chosen.
        double best = kMergeDistance;
        int x = -1, y = -1;
        for (std::size_t i = 0; i < centres.size(); ++i)
            for (std::size_t j = i + 1; j < centres.size(); ++j) {
                const double d = Ciede2000(centres[i], centres[j]);
                if (d < best) {
                    best = d;
                    x = static_cast<int>(i);
                    y = static_cast<int>(j);
                }
            }
        if (x < 0) return false;
        for (int& k : of)
            if (k == y) k = x;
        // Removes the emptied colour y and gives x the mean of both groups, weighted by their
        // cells. Each successful call thus leaves fewer colours, which ends the caller's loop.
        Recentre();
        return true;
    }

    // The colour of the fewest cells, when that is under kMinCells, goes to the nearest others.
    bool DropRarest() {
        // The last colour stays however few cells it has, as there is nothing to hand them to.
        if (centres.size() < 2) return false;
        const std::vector<int> n = Counts();
        const auto rarest = static_cast<int>(std::min_element(n.begin(), n.end()) - n.begin());
        if (n[static_cast<std::size_t>(rarest)] >= kMinCells) return false;
        std::vector<Lab> others = centres;
        others.erase(others.begin() + rarest);
        for (std::size_t i = 0; i < of.size(); ++i) {
            if (of[i] != rarest) continue;
            const int k = NearestToTheEye(lab[i], others);
            // `others` lacks the rarest entry, so its indices from there on are one too low for
            // `centres`: with rarest = 2, index 1 stays 1 and index 2 means colour 3.
            of[i] = k >= rarest ? k + 1 : k;
        }
        Recentre();
        return true;
    }

    // A cell with no 4-neighbour of its colour takes the neighbouring colour nearest to its own.
    // Changing such a cell never leaves another cell alone, so one pass clears them all.
    bool ClearSpecks(int width, int height) {
        // Works in place, so later cells already see the changed neighbours. A colour may lose its
        // last cell here; the caller has to run Recentre to remove it.
        bool changed = false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                int around[4];
                int count = 0;
                bool alone = true;
                auto look = [&](int nx, int ny) {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) return;
                    const int k = of[static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx)];
                    alone &= k != of[i];
                    around[count++] = k;
                };
                look(x - 1, y);
                look(x + 1, y);
                look(x, y - 1);
                look(x, y + 1);
                // A grid of a single cell has no neighbours to copy from and keeps its colour.
                if (!alone || count == 0) continue;
                int best = around[0];
                double bestDistance = std::numeric_limits<double>::max();
                for (int j = 0; j < count; ++j) {
                    const double d = Ciede2000(lab[i], centres[static_cast<std::size_t>(around[j])]);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = around[j];
                    }
                }
                of[i] = best;
                changed = true;
            }
        return changed;
    }
};

}  // namespace

// sRGB bytes to Lab by way of XYZ, ignoring alpha. Dividing by 0.95047 and 1.08883 relates x and z
// to the white point: white gives x, y and z of about 1 and so L of about 100 with a and b near 0.
Lab ToLab(engine::Color::Bytes c) {
    const auto& lin = LinearTable();
    const double r = lin[c.r], g = lin[c.g], b = lin[c.b];
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {static_cast<float>(116 * fy - 16), static_cast<float>(500 * (fx - fy)), static_cast<float>(200 * (fy - fz))};
}

// The way back from ToLab, opaque in every case. Colours outside sRGB are clipped channel by
// channel, so converting the result again need not give the same Lab value.
engine::Color::Bytes FromLab(const Lab& lab) {
    const double fy = (lab.L + 16) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double x = LabFInverse(fx) * 0.95047, y = LabFInverse(fy), z = LabFInverse(fz) * 1.08883;
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return {Gamma(r), Gamma(g), Gamma(b), 255};
}

// The CIEDE2000 colour difference with all weighting factors at 1. It is symmetric in its
// arguments, and 0 means equal colours.
double Ciede2000(const Lab& p, const Lab& q) {
    constexpr double kPi = std::numbers::pi;
    auto rad = [](double deg) { return deg * kPi / 180.0; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for colours near grey: by 1.5 at zero chroma, falling towards 1 as the
    // chroma grows.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + 6103515625.0)));  // 25^7
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, static_cast<double>(p.b)), cp2 = std::hypot(a2, static_cast<double>(q.b));
    const double h1 = Hue(p.b, a1), h2 = Hue(q.b, a2);
    const double dL = q.L - p.L;
    const double dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        // Takes the short way round the circle: from 350 to 10 degrees is -340, which becomes 20.
        // When either colour is grey the difference stays 0.
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lMean = (p.L + q.L) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    // With a grey colour its hue is 0, so the sum is simply the hue of the other one and must not
    // be halved.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Hues more than 180 apart average across zero: 350 and 4 give (354 + 360) / 2 = 357, not
        // 177.
        if (std::abs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    // Peaks at hue 275, in the blues, and fades quickly to both sides; it drives the term `rt`
    // that ties chroma and hue differences together there.
    const double dTheta = 30 * std::exp(-((hMean - 275) / 25) * ((hMean - 275) / 25));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + 6103515625.0));
    const double l50 = (lMean - 50) * (lMean - 50);
    // Lightness differences count fully at a mean L of 50 and less towards black and white, where
    // the divisor reaches about 1.75.
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    const double tl = dL / sl, tc = dC / sc, th = dH / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

Result Choose(std::span<const engine::Color::Bytes> cells, int width, int height) {
    Result result;
    // The sign checks come before the casts, which would turn a negative size into a huge one. Bad
    // input gives an empty palette, which Reduce takes as its cue to stop.
    if (width <= 0 || height <= 0 || cells.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return result;
    std::vector<Lab> lab(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) lab[i] = ToLab(cells[i]);

    // Every cell starts at colour 0; the first round of Means makes the real assignment.
    Clusters seeded{lab, MedianCut(lab), std::vector<int>(cells.size(), 0)};
    seeded.Means();
    // The rare-colour and speck rules can take a palette under kMinColours after the near colours
    // were merged down to it; then fewer are merged, while there are colours to keep.
    int floor = kMinColours;
    std::optional<Clusters> tried;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt starts again from the same k-means result, since merged colours cannot be
        // split again. emplace builds a new copy because the reference member rules out
        // assignment.
        Clusters& c = tried.emplace(seeded);
        while (c.MergeNearest(floor)) {
        }
        c.Means();
        // The final pick follows the eye; then the playability rules, each of which can undo the
        // other, until both hold (every round that drops a colour leaves one fewer, so this ends).
        for (std::size_t i = 0; i < lab.size(); ++i) c.of[i] = NearestToTheEye(lab[i], c.centres);
        c.Recentre();
        for (;;) {
            // A speck takes its neighbour's colour for its place, not for its own: it moves no centre.
            if (c.ClearSpecks(width, height)) c.Recentre(false);
            bool dropped = false;
            while (c.DropRarest()) dropped = true;
            if (!dropped) break;
        }
        const int short_ = kMinColours - static_cast<int>(c.centres.size());
        // Once the floor reaches the number of seeded colours nothing is merged at all, so a
        // higher one would change nothing. If all three attempts fall short, the last one is used
        // as it is.
        if (short_ <= 0 || floor >= static_cast<int>(seeded.centres.size())) break;
        // Raised by exactly the shortfall: a palette that ended two colours short stops merging
        // two colours sooner next time.
        floor += short_;
    }
    const Clusters& c = *tried;

    // Colours are the means of their cells; two that round to the same bytes are one.
    for (const Lab& centre : c.centres) {
        const engine::Color::Bytes b = FromLab(centre);
        if (std::find(result.palette.begin(), result.palette.end(), b) == result.palette.end()) result.palette.push_back(b);
    }
    result.numbers.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // FromLab gives the same bytes as in the palette loop above, so the search always finds an
        // entry, including for centres that were joined by rounding.
        const engine::Color::Bytes b = FromLab(c.centres[static_cast<std::size_t>(c.of[i])]);
        result.numbers[i] = static_cast<std::uint8_t>(std::find(result.palette.begin(), result.palette.end(), b) - result.palette.begin());
    }
    return result;
}

// Leaves the image untouched when Choose rejects it; otherwise every pixel becomes an opaque
// palette colour.
void Reduce(engine::Texture2D& image) {
    std::vector<engine::Color::Bytes> cells(image.GetPixels32().begin(), image.GetPixels32().end());
    for (auto& p : cells) p.a = 255;
    const Result r = Choose(cells, image.width(), image.height());
    if (r.palette.empty()) return;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = r.palette[r.numbers[i]];
    image.SetPixels32(cells);
    image.Apply();
}

// Averages the centred square of the photo into n by n blocks, row by row. The mean is taken over
// the stored bytes, not over linear light. Gives an empty vector if the square has fewer than n
// pixels a side, so each block holds at least one pixel and the count below is never zero.
std::vector<engine::Color::Bytes> CentreBlocks(const engine::Texture2D& photo, int n) {
    const int side = std::min(photo.width(), photo.height());
    if (n < 1 || side < n) return {};
    // An odd leftover pixel is cut from the far side: 11 wide and 8 high starts at x0 = 1 and
    // drops two columns on the other side.
    const int x0 = (photo.width() - side) / 2, y0 = (photo.height() - side) / 2;
    const auto px = photo.GetPixels32();
    const std::size_t stride = static_cast<std::size_t>(photo.width());
    std::vector<engine::Color::Bytes> out(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    std::vector<std::uint32_t> sum(static_cast<std::size_t>(n) * 3);
    std::vector<int> columnBlock(static_cast<std::size_t>(side));
    for (int bx = 0; bx < n; ++bx)
        for (int x = bx * side / n; x < (bx + 1) * side / n; ++x) columnBlock[static_cast<std::size_t>(x)] = bx;
    for (int by = 0; by < n; ++by) {
        const int ya = by * side / n, yb = (by + 1) * side / n;
        std::fill(sum.begin(), sum.end(), 0u);
        for (int y = ya; y < yb; ++y) {
            const engine::Color::Bytes* row = px.data() + static_cast<std::size_t>(y0 + y) * stride + static_cast<std::size_t>(x0);
            for (int x = 0; x < side; ++x) {
                std::uint32_t* s = &sum[static_cast<std::size_t>(columnBlock[static_cast<std::size_t>(x)]) * 3];
                s[0] += row[x].r;
                s[1] += row[x].g;
                s[2] += row[x].b;
            }
        }
        for (int bx = 0; bx < n; ++bx) {
            const std::uint32_t count = static_cast<std::uint32_t>((yb - ya) * ((bx + 1) * side / n - bx * side / n));
            const std::uint32_t* s = &sum[static_cast<std::size_t>(bx) * 3];
            // Adding half the count rounds to the nearest value: a sum of 7 over 2 pixels gives 4
            // instead of 3.
            out[static_cast<std::size_t>(by) * static_cast<std::size_t>(n) + static_cast<std::size_t>(bx)] = {
                static_cast<std::uint8_t>((s[0] + count / 2) / count), static_cast<std::uint8_t>((s[1] + count / 2) / count),
                static_cast<std::uint8_t>((s[2] + count / 2) / count), 255};
        }
    }
    return out;
}

// Mean CIEDE2000 difference, cell by cell. Empty or unequally long inputs also give 0, so a caller
// must check the sizes itself to tell that from a perfect match.
double MeanError(std::span<const engine::Color::Bytes> want, std::span<const engine::Color::Bytes> got) {
    if (want.empty() || want.size() != got.size()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < want.size(); ++i) sum += Ciede2000(ToLab(want[i]), ToLab(got[i]));
    return sum / static_cast<double>(want.size());
}

}  // namespace app::best_colours
