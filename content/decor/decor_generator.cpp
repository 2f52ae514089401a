// pixelart-decor --out FOLDER
//
// Draws the decoration art of a finished picture, all of it our own and procedural:
//   Effects/<k>.png      one cell's overlay (32 x 32, mostly translucent), laid over every cell
//   Backgrounds/<k>.png  540 x 480 (the captured band's 9:8), opaque: paper, canvas, patterns
//   Frames/<k>.png       512 x 512, transparent inside the border: wood, gilt, mats, pixels
//   watermark.png        1080 x 84: the app's name in a pixel font on a soft pill, bottom left
//   credits.json         one credit per picture, in the credits screen's format
// Every random choice comes from a fixed-seed generator of our own, so a build draws the same
// art everywhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "tools/content/split_mix.hpp"
#include "engine/render/texture2d.hpp"

namespace {

using engine::Color;

// Each generator keeps its own stream.
class SplitMix : public content::SplitMix {
public:
    // The second argument is the same for all streams, so the seed alone tells them apart. As each
    // drawing makes its own, an extra random draw in one picture does not change the others.
    explicit SplitMix(std::uint64_t seed) : content::SplitMix(seed, 0x1234567ull) {}
};

// rgb is 0xRRGGBB; bits above those are ignored and the alpha comes separately. 0xFFB020 becomes
// 1, 176/255 and 32/255.
Color Hex(std::uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Blends the alpha as well, from p at t = 0 to q at t = 1, with no clamping of t.
Color Mix(const Color& p, const Color& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Multiplies the brightness: k above 1 lightens, below 1 darkens. The clamp stops light colours
// from passing 1, and alpha stays as it was.
Color Shade(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// "Over" blending of c onto what the image holds.
Color Over(const Color& dst, const Color& c) {
    const float a = c.a + dst.a * (1 - c.a);
    // Nothing on nothing: returning here avoids dividing by zero below.
    if (a <= 0) return Color::clear();
    // Colours are stored without their alpha multiplied in, hence the division by the joint alpha.
    // Half-transparent white on an empty pixel stays pure white at alpha 0.5, and on opaque black
    // it gives an opaque mid grey.
    auto ch = [&](float s, float d) { return (s * c.a + d * dst.a * (1 - c.a)) / a; };
    return {ch(c.r, dst.r), ch(c.g, dst.g), ch(c.b, dst.b), a};
}

// An image addressed with the top row first, as the art is thought of.
struct Canvas {
    // px holds w * h colours row by row, and at() and Write() index it by these sizes, so they
    // must not change after construction.
    int w, h;
    std::vector<Color> px;
    Canvas(int w_, int h_, Color fill = Color::clear()) : w(w_), h(h_), px(static_cast<std::size_t>(w_ * h_), fill) {}
    // Does no bounds check; callers stay inside the image or go through Blend.
    Color& at(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
    // Points outside the image are dropped, so a shape may run over the edge without a check of
    // its own.
    void Blend(int x, int y, const Color& c) {
        if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = Over(at(x, y), c);
    }
    // Anti-aliased disc.
    void Disc(float cx, float cy, float r, const Color& c) {
        // The box is one pixel larger than the disc on each side to hold the soft rim, and is cut
        // to the image.
        for (int y = std::max(0, static_cast<int>(cy - r - 1)); y <= std::min(h - 1, static_cast<int>(cy + r + 1)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - r - 1)); x <= std::min(w - 1, static_cast<int>(cx + r + 1)); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 across one pixel at the rim: half a pixel inside the
                // radius it is 1, on the radius 0.5, half a pixel outside 0. The 0.5 added to x
                // and y above measures from the pixel's centre.
                const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                if (a > 0) Blend(x, y, {c.r, c.g, c.b, c.a * a});
            }
    }
    // x1 and y1 lie just outside the rectangle. It blends, so translucent rectangles that overlap
    // grow stronger where they cross.
    void Rect(int x0, int y0, int x1, int y1, const Color& c) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Blend(x, y, c);
    }
    void Write(const std::filesystem::path& path) const {
        engine::Texture2D tex(w, h);
        // Turns the rows over, since the texture counts them from the bottom while px starts with
        // the top row.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) tex.SetPixel(x, h - 1 - y, px[static_cast<std::size_t>(y * w + x)]);
        engine::WriteFileAtomic(path, tex.EncodeToPNG());
    }
};

// ---- effects: one cell's overlay ----------------------------------------------------------------

constexpr int kTile = 32;

Canvas Bevel() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int edge = std::min({x, y, kTile - 1 - x, kTile - 1 - y});
            if (edge >= 4) continue;
            // The border is four pixels wide and fades inwards: k is 1 on the outermost pixel,
            // then 0.75, 0.5 and 0.25.
            const float k = (4 - edge) / 4.0f;
            // Light on the top and left strips, dark on the others. The last two conditions settle
            // the corners where a light strip meets a dark one: (30, 0) is in the top strip but
            // also within four pixels of the right side, so it is dark.
            const bool lit = x + y < kTile - 1 && (x < 4 || y < 4) && !(kTile - 1 - x < 4 && x > y) && !(kTile - 1 - y < 4 && y > x);
            c.at(x, y) = lit ? Color{1, 1, 1, 0.55f * k} : Color{0, 0, 0, 0.35f * k};
        }
    return c;
}

Canvas Studs() {
    Canvas c(kTile, kTile);
    c.Rect(0, 0, kTile, 1, {1, 1, 1, 0.35f});
    c.Rect(0, 0, 1, kTile, {1, 1, 1, 0.35f});
    c.Rect(0, kTile - 1, kTile, kTile, {0, 0, 0, 0.3f});
    c.Rect(kTile - 1, 0, kTile, kTile, {0, 0, 0, 0.3f});
    // Drawn first and set off to the lower right, so the stud and its highlight lie over it and
    // the shadow shows most along that side.
    c.Disc(17, 17.5f, 9.5f, {0, 0, 0, 0.28f});  // the stud's shadow
    c.Disc(16, 16, 9.5f, {1, 1, 1, 0.18f});
    c.Disc(13.5f, 13.5f, 4.0f, {1, 1, 1, 0.35f});
    return c;
}

Canvas Stitch() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Distance to the nearer of the two diagonals: the thread of the cross.
            const float d1 = (x - y) / 1.4142f, d2 = (x + y - (kTile - 1)) / 1.4142f;
            // 1.4142 is the square root of 2, which turns the differences above into true
            // distances from the diagonals, in pixels.
            const float d = std::min(std::abs(d1), std::abs(d2));
            if (d > 4.5f) {
                c.at(x, y) = {1, 1, 1, 0.38f};  // the cloth between the threads
            } else {
                // The signed distance to the nearer thread. Its negative side is lit and its
                // positive side shaded, with the middle left clear, so the flat strip looks round.
                const float side = std::abs(d1) < std::abs(d2) ? d1 : d2;
                c.at(x, y) = side < -1.5f ? Color{1, 1, 1, 0.28f} : (side > 2.0f ? Color{0, 0, 0, 0.22f} : Color::clear());
            }
        }
    for (int cx : {1, kTile - 2})
        for (int cy : {1, kTile - 2}) c.Disc(cx + 0.5f, cy + 0.5f, 1.6f, {0, 0, 0, 0.3f});
    return c;
}

Canvas Mosaic() {
    Canvas c(kTile, kTile);
    const Color grout{0.95f, 0.94f, 0.9f, 0.85f};
    c.Rect(0, 0, kTile, 2, grout);
    c.Rect(0, kTile - 2, kTile, kTile, grout);
    c.Rect(0, 0, 2, kTile, grout);
    c.Rect(kTile - 2, 0, kTile, kTile, grout);
    for (int y = 2; y < kTile - 2; ++y)
        for (int x = 2; x < kTile - 2; ++x) {
            const float t = (x + y) / float(2 * kTile);
            // White fades out towards t = 0.35 and black grows from there. Both have alpha 0 at
            // that point, so no seam shows between them.
            c.Blend(x, y, t < 0.35f ? Color{1, 1, 1, 0.3f * (0.35f - t) / 0.35f} : Color{0, 0, 0, 0.12f * (t - 0.35f) / 0.65f});
        }
    return c;
}

Canvas Glass() {
    Canvas c(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Runs from 0 at the top left to about 1.94 at the bottom right. Pixels between 0.55
            // and 1.6 are never set and stay clear, so the picture beneath shows unchanged.
            const float d = (x + y) / float(kTile);
            if (d < 0.55f) c.at(x, y) = {1, 1, 1, 0.42f * (1 - d / 0.55f)};
            else if (d > 1.6f) c.at(x, y) = {0, 0, 0, 0.15f * (d - 1.6f) / 0.4f};
        }
    c.Disc(8, 8, 2.5f, {1, 1, 1, 0.7f});
    return c;
}

Canvas Weave() {
    Canvas c(kTile, kTile);
    SplitMix rng(7);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            // Squares of four pixels alternate between the two thread directions. The pattern
            // repeats every eight pixels and the tile is 32 wide, so it carries on unbroken from
            // cell to cell.
            const bool warp = ((x / 4) + (y / 4)) % 2 == 0;
            const int along = warp ? y % 4 : x % 4;
            // A thread's profile over its four pixels: a dark gap, a bright ridge, then two
            // faintly lit pixels.
            float v = along == 0 ? -0.2f : (along == 1 ? 0.18f : 0.05f);
            v += static_cast<float>(rng.Unit() - 0.5) * 0.12f;
            // The sign of v chooses white or black and its size becomes the alpha, so one number
            // can lighten or darken what lies beneath.
            c.at(x, y) = v > 0 ? Color{1, 1, 1, v} : Color{0, 0, 0, -v};
        }
    return c;
}

// ---- backgrounds --------------------------------------------------------------------------------

constexpr int kBgW = 540, kBgH = 480;

Canvas Plain(std::uint32_t rgb, std::uint64_t seed, float grain) {
    Canvas c(kBgW, kBgH, Hex(rgb));
    SplitMix rng(seed);
    // grain is the whole width of the variation: 0.02 means about one per cent either way for a
    // Unit() between 0 and 1. One factor serves all three channels, so only the brightness
    // changes.
    for (auto& p : c.px) p = Shade(p, 1.0f + static_cast<float>(rng.Unit() - 0.5) * grain);
    return c;
}

Canvas Dots(std::uint32_t base, std::uint32_t dot, float spacing, float r) {
    Canvas c(kBgW, kBgH, Hex(base));
    // Starting at half the spacing centres the columns: with 45 the dots stand at x = 22.5 up to
    // 517.5, equally far from both sides.
    for (float y = spacing / 2; y < kBgH; y += spacing)
        for (float x = spacing / 2; x < kBgW; x += spacing) c.Disc(x, y, r, Hex(dot));
    return c;
}

Canvas Night() {
    Canvas c(kBgW, kBgH);
    // The canvas starts clear, so this gradient has to fill every pixel before the stars go on, or
    // the background would not be opaque.
    for (int y = 0; y < kBgH; ++y) {
        const Color row = Mix(Hex(0x1E1B4B), Hex(0x312E81), y / float(kBgH));
        for (int x = 0; x < kBgW; ++x) c.at(x, y) = row;
    }
    SplitMix rng(11);
    for (int i = 0; i < 90; ++i) {
        // The order of the draws is part of the picture: x, y, then the radius. Changing it or
        // adding a draw moves every later star.
        const float x = static_cast<float>(rng.Unit() * kBgW), y = static_cast<float>(rng.Unit() * kBgH);
        const float r = 0.8f + static_cast<float>(rng.Unit()) * 2.2f;
        // A faint halo two and a half times as wide as the star, laid down first so that the star
        // stays crisp on top.
        c.Disc(x, y, r * 2.5f, {1, 1, 0.9f, 0.08f});
        c.Disc(x, y, r, {1, 1, 0.95f, 0.9f});
    }
    return c;
}

Canvas Paper() {
    Canvas c = Plain(0xFBF6EA, 3, 0.03f);
    SplitMix rng(5);
    for (int i = 0; i < 900; ++i) {  // fibres
        float x = static_cast<float>(rng.Unit() * kBgW), y = static_cast<float>(rng.Unit() * kBgH);
        // The step from one dot of the fibre to the next, less than a pixel each way for a Unit()
        // between 0 and 1, so the 14 dots join into a line. Where steps land on the same pixel,
        // the tint builds up.
        const float dx = static_cast<float>(rng.Unit() - 0.5) * 2, dy = static_cast<float>(rng.Unit() - 0.5) * 2;
        const Color f = rng.Unit() < 0.5 ? Color{0.55f, 0.45f, 0.3f, 0.07f} : Color{1, 1, 1, 0.25f};
        for (int s = 0; s < 14; ++s, x += dx, y += dy) c.Blend(static_cast<int>(x), static_cast<int>(y), f);
    }
    return c;
}

Canvas Linen() {
    Canvas c(kBgW, kBgH, Hex(0xE9E2D3));
    SplitMix rng(9);
    // One brightness for each row and one for each column, drawn before any pixel, so a thread
    // keeps its tone along its whole length.
    std::vector<float> rows(kBgH), cols(kBgW);
    for (auto& v : rows) v = static_cast<float>(rng.Unit() - 0.5) * 0.10f;
    for (auto& v : cols) v = static_cast<float>(rng.Unit() - 0.5) * 0.10f;
    for (int y = 0; y < kBgH; ++y)
        for (int x = 0; x < kBgW; ++x) {
            // Neighbouring pixels take turns between their row's tone and their column's, which
            // makes the two sets of threads appear to cross.
            const float k = 1.0f + ((x + y) % 2 ? rows[static_cast<std::size_t>(y)] : cols[static_cast<std::size_t>(x)]);
            c.at(x, y) = Shade(c.at(x, y), k);
        }
    return c;
}

Canvas Stripes() {
    Canvas c(kBgW, kBgH);
    const Color a = Hex(0xFDE2E4), b = Hex(0xE2ECF9);
    for (int y = 0; y < kBgH; ++y)
        for (int x = 0; x < kBgW; ++x) {
            // x + y is equal along a diagonal, so the stripes slant: 30 steps of a, then 30 of b.
            const float t = std::fmod(static_cast<float>(x + y), 60.0f);
            // Softens the side where a stripe begins: t = 0 gives 0.5, an even mix of both
            // colours, and t = 1 already gives full colour.
            const float edge = std::clamp(std::min(t, 30.0f - t) + 0.5f, 0.0f, 1.0f);
            c.at(x, y) = t < 30 ? Mix(b, a, edge) : b;
        }
    return c;
}

Canvas Gingham() {
    Canvas c(kBgW, kBgH, Hex(0xFFFFFF));
    const Color band{0.64f, 0.55f, 0.96f, 0.28f};
    for (int y = 0; y < kBgH; ++y)
        for (int x = 0; x < kBgW; ++x) {
            // Each direction blends its own band, so squares where two bands cross are tinted
            // twice. That covers 1 - 0.72 * 0.72, about 0.48 of the white, against 0.28 in a
            // single band.
            if ((x / 30) % 2 == 0) c.Blend(x, y, band);
            if ((y / 30) % 2 == 0) c.Blend(x, y, band);
        }
    return c;
}

// ---- frames -------------------------------------------------------------------------------------

constexpr int kFrame = 512, kBorder = 32;

// Fills the border (distance from the edge below kBorder) with paint(x, y, depth 0..1).
Canvas FrameOf(const std::function<Color(int, int, float)>& paint, int border = kBorder) {
    Canvas c(kFrame, kFrame);
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) {
            const int edge = std::min({x, y, kFrame - 1 - x, kFrame - 1 - y});
            // depth is 0 on the outermost pixel and 31/32 on the innermost one for the usual
            // border, so it never reaches 1. Pixels further in are not passed to paint and stay
            // clear for the picture.
            if (edge < border) c.at(x, y) = paint(x, y, edge / float(border));
        }
    return c;
}

// Light from the top left: the top and left sides of a moulding are brighter.
float Light(int x, int y, float depth) {
    const bool topOrLeft = std::min(x, y) < std::min(kFrame - 1 - x, kFrame - 1 - y);
    // The moulding is brightest along its middle: ridge is 1 at depth 0.5 and 0.55 at the outer
    // edge. On the lit sides the factor goes from about 1.07 at the edge to 1.24 in the middle, on
    // the others from 0.81 to 0.94.
    const float ridge = 1.0f - std::abs(depth - 0.5f) * 0.9f;
    return (topOrLeft ? 1.08f : 0.82f) * (0.8f + 0.35f * ridge);
}

Canvas Wood() {
    SplitMix rng(21);
    std::vector<float> grain(kFrame);
    float g = 0;
    // g is a random walk, so neighbouring lines have related tones; the sine keeps the result
    // within 0.08 either way however far g wanders.
    for (auto& v : grain) v = (g += static_cast<float>(rng.Unit() - 0.5) * 0.6f, std::sin(g) * 0.08f);
    return FrameOf([&](int x, int y, float depth) {
        // True in the top and bottom rails. The choice changes over on the diagonals, so the grain
        // meets at the corners as in a mitred frame.
        const bool horizontal = std::min(y, kFrame - 1 - y) < std::min(x, kFrame - 1 - x);
        // The grain is looked up across the rail, so each line keeps its tone along the length.
        // The added wave changes slowly along the rail and fast across it, which keeps the lines
        // from looking ruled.
        const float stripe = grain[static_cast<std::size_t>(horizontal ? y : x)] +
                             0.05f * std::sin((horizontal ? x : y) * 0.05f + (horizontal ? y : x) * 0.7f);
        Color c = Shade(Hex(0xB7793F), (1.0f + stripe) * Light(x, y, depth));
        if (depth > 0.9f) c = Shade(c, 0.7f);  // the inner edge
        return c;
    });
}

Canvas Gilt() {
    Canvas c = FrameOf([](int x, int y, float depth) {
        // The place within a 90-pixel diagonal period; 6.283 is a full turn, so the gold swings
        // smoothly between its two tones and joins up at each repeat.
        const float t = std::fmod((x + y) / 90.0f, 1.0f);
        const Color gold = Mix(Hex(0xE8C15A), Hex(0xF8E7A1), 0.5f + 0.5f * std::sin(t * 6.283f));
        Color col = Shade(gold, Light(x, y, depth));
        // Dark grooves. With a border of 32 these limits pick the outer four pixels, the pair 18
        // and 19 pixels in, and the inner two.
        if (depth < 0.12f || (depth > 0.55f && depth < 0.62f) || depth > 0.92f) col = Shade(Hex(0xA87A22), Light(x, y, depth));
        return col;
    });
    // Beads along the middle of the moulding.
    for (int i = 16; i < kFrame - 16; i += 24) {
        for (auto [x, y] : {std::pair{i, 10}, std::pair{i, kFrame - 11}, std::pair{10, i}, std::pair{kFrame - 11, i}}) {
            // The dark disc forms the bead's rim, and the smaller light one, a pixel up and to the
            // left, its shine. Positions 10 and kFrame - 11 are equally far from opposite edges.
            c.Disc(x + 0.5f, y + 0.5f, 4.5f, Hex(0xA87A22, 0.8f));
            c.Disc(x - 0.5f, y - 0.5f, 2.5f, Hex(0xFFF6D0, 0.9f));
        }
    }
    return c;
}

Canvas GalleryMat() {
    return FrameOf([](int, int, float depth) {
        // Three flat bands: five dark pixels outside, three greyish ones at the opening, and the
        // pale mat between. They ignore position, so this frame has no light side.
        if (depth < 0.14f) return Hex(0x2B2640);
        if (depth > 0.9f) return Hex(0xD9D4C7);
        return Hex(0xFBFAF6);
    });
}

Canvas Pastel() {
    Canvas c(kFrame, kFrame);
    const float r = 46, inner = kFrame - 2.0f * kBorder;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) {
            // A rounded outer edge, a square opening.
            const float dx = std::max(std::abs(x + 0.5f - kFrame / 2.0f) - (kFrame / 2.0f - r), 0.0f);
            const float dy = std::max(std::abs(y + 0.5f - kFrame / 2.0f) - (kFrame / 2.0f - r), 0.0f);
            // dx and dy are zero along the straight sides and count only beyond the centres of the
            // corner arcs, so the distance bends the edge just at the corners, with radius 46. The
            // added 0.5 gives a soft rim one pixel wide.
            const float a = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            // Half of inner is 224, which leaves pixels 32 to 479 open in both directions, the
            // same opening as the frames made by FrameOf.
            const bool opening = std::abs(x + 0.5f - kFrame / 2.0f) < inner / 2 && std::abs(y + 0.5f - kFrame / 2.0f) < inner / 2;
            if (a > 0 && !opening) c.at(x, y) = Hex(y < kFrame / 2 ? 0xC4B5FD : 0xA78BFA, a);
        }
    // Dots every 40 pixels along the four sides, centred 16 pixels in, the middle of the border.
    for (int i = 40; i < kFrame - 40; i += 40) {
        c.Disc(i, 16, 5, {1, 1, 1, 0.8f});
        c.Disc(i, kFrame - 16, 5, {1, 1, 1, 0.8f});
        c.Disc(16, i, 5, {1, 1, 1, 0.8f});
        c.Disc(kFrame - 16, i, 5, {1, 1, 1, 0.8f});
    }
    return c;
}

Canvas PixelBlocks() {
    static const std::uint32_t colors[] = {0xFF5C8A, 0xFFB020, 0xFFE066, 0x1FB57A, 0x14B8C8, 0x3B82F6, 0x6C4CF5};
    return FrameOf([](int x, int y, float) {
        const int block = 16;
        // The colour follows the diagonal of blocks. The 7 must equal the number of entries in
        // colors, since it keeps the index in range.
        const int k = (x / block + y / block) % 7;
        // The first row and column of each block are darker, which draws lines between the blocks.
        const bool edge = x % block == 0 || y % block == 0;
        return Shade(Hex(colors[k]), edge ? 0.85f : 1.0f);
    });
}

// ---- watermark ----------------------------------------------------------------------------------

// A 5 x 7 pixel font for the letters of the app's name.
const char* const* Glyph(char ch) {
    // Each letter is seven rows of five characters, where '#' is a filled cell; Watermark reads
    // exactly that many. The tables are static, so the pointer returned stays valid after the
    // call.
    static const char* const Q[7] = {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"};
    static const char* const u[7] = {"     ", "     ", "#   #", "#   #", "#   #", "#  ##", " ## #"};
    static const char* const i[7] = {"  #  ", "     ", " ##  ", "  #  ", "  #  ", "  #  ", " ### "};
    static const char* const l[7] = {" ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "};
    static const char* const a[7] = {"     ", "     ", " ### ", "    #", " ####", "#   #", " ####"};
    static const char* const m[7] = {"     ", "     ", "## # ", "# # #", "# # #", "# # #", "# # #"};
    static const char* const o[7] = {"     ", "     ", " ### ", "#   #", "#   #", "#   #", " ### "};
    static const char* const n[7] = {"     ", "     ", "# ## ", "##  #", "#   #", "#   #", "#   #"};
    // Letters are matched by case, and any other character gives nullptr, which the caller must
    // test. A new name needs a table and a case for each new letter.
    switch (ch) {
        case 'Q': return Q;
        case 'u': return u;
        case 'i': return i;
        case 'l': return l;
        case 'a': return a;
        case 'm': return m;
        case 'o': return o;
        case 'n': return n;
        default: return nullptr;
    }
}

Canvas Watermark(const std::string& name) {
    constexpr int W = 1080, H = 84, px = 6, gap = 1;
    Canvas c(W, H);
    // Each letter moves on by six cells of six pixels, 36 in all, so a name of nine letters takes
    // 324 and the pill becomes 416 wide.
    const int textW = static_cast<int>(name.size()) * (5 + gap) * px;
    const int pillW = textW + 56 + 36, pillH = 64, x0 = 24, y0 = H - pillH - 10;
    // A soft dark pill, rounded.
    for (int y = y0; y < y0 + pillH; ++y)
        for (int x = x0; x < x0 + pillW; ++x) {
            const float r = pillH / 2.0f;
            // The radius is half the height, so the ends are half circles: dx stays zero along the
            // straight middle and counts only beyond the centres of the two ends.
            const float dx = std::max(std::abs(x + 0.5f - (x0 + pillW / 2.0f)) - (pillW / 2.0f - r), 0.0f);
            const float dy = std::abs(y + 0.5f - (y0 + pillH / 2.0f));
            const float a = std::clamp(r - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            if (a > 0) c.Blend(x, y, {0.12f, 0.106f, 0.18f, 0.55f * a});
        }
    // A tiny 2 x 2 palette mark, then the name.
    const Color marks[4] = {Hex(0xFFB020), Hex(0xFF5C8A), Hex(0x14B8C8), Hex(0x6C4CF5)};
    // i % 2 is the column and i / 2 the row. The squares are 12 pixels wide and 14 apart, which
    // leaves gaps of two.
    for (int i = 0; i < 4; ++i) c.Rect(x0 + 24 + (i % 2) * 14, y0 + 18 + (i / 2) * 14, x0 + 36 + (i % 2) * 14, y0 + 30 + (i / 2) * 14, marks[i]);
    int pen = x0 + 24 + 36;
    for (char ch : name) {
        // A character without a glyph draws nothing, but the pen still moves on below, so it
        // leaves a blank the width of a letter. The letters are 42 high and start 11 below the top
        // of the 64-pixel pill, which centres them.
        if (const char* const* g = Glyph(ch))
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx)
                    if (g[gy][gx] == '#')
                        c.Rect(pen + gx * px, y0 + 11 + gy * px, pen + (gx + 1) * px, y0 + 11 + (gy + 1) * px, {1, 1, 1, 0.95f});
        pen += (5 + gap) * px;
    }
    return c;
}

// folder decides where the file goes, which counter numbers it and the word in brackets in its
// credit. name appears only in the credits, and draw runs when the piece's turn comes.
struct Piece {
    std::string folder;
    std::string name;
    std::function<Canvas()> draw;
};

// Adds the quotes and escapes only quotes and backslashes, so the text must not hold control
// characters such as a line break.
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::cerr << "usage: pixelart-decor --out FOLDER\n";
        return 2;
    }
    // The order matters: a file is named by its place among the pieces of its folder, so putting a
    // new one in the middle renumbers those after it.
    const std::vector<Piece> pieces = {
        {"Effects", "Bevel", Bevel},
        {"Effects", "Bricks", Studs},
        {"Effects", "Cross-stitch", Stitch},
        {"Effects", "Mosaic", Mosaic},
        {"Effects", "Glass", Glass},
        {"Effects", "Canvas weave", Weave},
        {"Backgrounds", "Sky dots", [] { return Dots(0xDCF1FB, 0xFFFFFF, 45, 5); }},
        {"Backgrounds", "Peach", [] { return Plain(0xFFE4D6, 1, 0.02f); }},
        {"Backgrounds", "Mint", [] { return Plain(0xD8F3EA, 2, 0.02f); }},
        {"Backgrounds", "Night", Night},
        {"Backgrounds", "Paper", Paper},
        {"Backgrounds", "Linen", Linen},
        {"Backgrounds", "Candy stripes", Stripes},
        {"Backgrounds", "Gingham", Gingham},
        {"Frames", "Wood", Wood},
        {"Frames", "Gilt", Gilt},
        {"Frames", "Gallery mat", GalleryMat},
        {"Frames", "Lilac", Pastel},
        {"Frames", "Pixel blocks", PixelBlocks},
    };
    try {
        std::string credits = "[\n";
        int index[3] = {0, 0, 0};
        for (const Piece& p : pieces) {
            // One counter per folder, held by reference so that the increment at the end of the
            // loop reaches the array. Any folder other than the first two counts as Frames.
            int& k = index[p.folder == "Effects" ? 0 : p.folder == "Backgrounds" ? 1 : 2];
            p.draw().Write(out / p.folder / (std::to_string(k) + ".png"));
            // Dropping the last letter makes the folder singular, so a credit reads "Bevel
            // (Effect)". Each entry here ends in a comma, which is valid JSON only because the
            // watermark's entry always follows.
            credits += "  {\"name\": " + Json(p.name + " (" + p.folder.substr(0, p.folder.size() - 1) + ")") +
                       ", \"author\": \"Quillamon team\", \"authorUrl\": \"https://quillamon.example/\", \"licence\": \"CC0 1.0\"," +
                       " \"licenceUrl\": \"https://creativecommons.org/publicdomain/zero/1.0/\", \"licenceFile\": \"CC0-1.0\"," +
                       " \"file\": " + Json(p.folder + "/" + std::to_string(k) + ".png") + "},\n";
            ++k;
        }
        Watermark("Quillamon").Write(out / "watermark.png");
        // Must stay the last entry: it has no comma after it and closes the array.
        credits += "  {\"name\": \"Watermark\", \"author\": \"Quillamon team\", \"authorUrl\": \"https://quillamon.example/\", \"licence\": \"CC0 1.0\","
                   " \"licenceUrl\": \"https://creativecommons.org/publicdomain/zero/1.0/\", \"licenceFile\": \"CC0-1.0\","
                   " \"file\": \"watermark.png\"}\n]\n";
        // Written after all the pictures, so a failure before this point skips the credits, while
        // pictures already written stay in the folder.
        engine::WriteFileAtomic(out / "credits.json", credits);
    } catch (const std::exception& e) {
        std::cerr << "pixelart-decor: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
