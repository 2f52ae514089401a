// pixelart-anime --look KEY=VALUE,... --grid G --out FILE.png
//
// Draws a character portrait in the anime manner, straight at its grid: a large head with big
// glossy eyes, a small mouth, bangs over the forehead, and a chosen hair style, outfit and
// accessory, outlined in a dark shade. The look names every choice:
//   hair    bob, long, twintails, ponytail, spiky, short, buns
//   colour  black, brown, blonde, pink, blue, silver, purple, green, red, orange (hair)
//   eyes    blue, green, red, violet, amber, brown, teal
//   skin    0 (lightest) .. 3
//   outfit  sailor, hoodie, blazer, kimono, dress, armor
//   face    smile, open, wink, blush
//   extra   none, ribbon, catears, glasses, flower, headphones, star
//   bangs   strands, swept, straight (the fringe over the forehead)
//   frame   wide, bust, close (how near the portrait is)
//   shift   left, middle, right (where the figure stands in the picture)
#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <string>

#include "engine/io/atomic_file.hpp"
#include "tools/content/grid_art.hpp"

namespace {

using engine::Color;

// Alpha 0 stands for "nothing here": Outfit and Eye return it where they do not paint, Shade keeps
// the colour beneath, and Outline looks for cells that still hold it.
constexpr Color kNone{0, 0, 0, 0};
constexpr Color kWhite{1, 1, 1, 1};

// The result has alpha 1 whatever the inputs hold, so a shade made here counts as painted wherever
// a > 0 is tested. t runs from 0 (all a) to 1 (all b) and is not clamped.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color Darker(const Color& c, float t) { return Mix(c, Color{0.08f, 0.05f, 0.12f, 1}, t); }
Color Lighter(const Color& c, float t) { return Mix(c, kWhite, t); }

// The names must match the "colour" list in ParseLook, which looks them up with at(), so a listed
// name without an entry throws. Look's defaults also need "black" here and "blue" in kEyes.
const std::map<std::string, Color> kHair = {
    {"black", {0.2f, 0.19f, 0.3f, 1}},   {"brown", {0.5f, 0.3f, 0.18f, 1}},  {"blonde", {0.98f, 0.83f, 0.42f, 1}},
    {"pink", {0.98f, 0.58f, 0.74f, 1}},  {"blue", {0.33f, 0.52f, 0.95f, 1}}, {"silver", {0.78f, 0.8f, 0.9f, 1}},
    {"purple", {0.6f, 0.4f, 0.86f, 1}},  {"green", {0.36f, 0.76f, 0.52f, 1}}, {"red", {0.86f, 0.24f, 0.25f, 1}},
    {"orange", {0.98f, 0.58f, 0.22f, 1}},
};
const std::map<std::string, Color> kEyes = {
    {"blue", {0.2f, 0.45f, 0.95f, 1}},  {"green", {0.2f, 0.7f, 0.35f, 1}}, {"red", {0.85f, 0.15f, 0.2f, 1}},
    {"violet", {0.55f, 0.3f, 0.85f, 1}}, {"amber", {0.95f, 0.6f, 0.1f, 1}}, {"brown", {0.55f, 0.32f, 0.15f, 1}},
    {"teal", {0.1f, 0.65f, 0.65f, 1}},
};
const Color kSkin[] = {{1.0f, 0.89f, 0.8f, 1}, {0.99f, 0.8f, 0.67f, 1}, {0.86f, 0.62f, 0.45f, 1}, {0.6f, 0.4f, 0.27f, 1}};

// Keys that the look text leaves out keep these defaults, so an empty text is a valid look. zoom
// and shift are numbers already turned from the "frame" and "shift" words.
struct Look {
    std::string hair = "bob", face = "smile", outfit = "sailor", extra = "none", bangs = "strands";
    double zoom = 1.0, shift = 0.0;
    Color hairColour = kHair.at("black"), eyeColour = kEyes.at("blue"), skin = kSkin[0];
};

// Walks the comma-separated items once and throws std::runtime_error on a malformed item, an
// unknown key or an unknown value. If a key comes twice, the later one wins.
Look ParseLook(const std::string& text) {
    Look look;
    std::size_t at = 0;
    while (at < text.size()) {
        // find gives npos when no comma is left, and min turns that into the end of the text, so
        // the last item needs no case of its own.
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        const std::size_t eq = item.find('=');
        // An empty item between two commas also ends here, as it has no '='. A single trailing
        // comma passes, because the loop stops before reading an item after it.
        if (eq == std::string::npos) throw std::runtime_error("\"" + item + "\" is not KEY=VALUE");
        const std::string k = item.substr(0, eq), v = item.substr(eq + 1);
        // Hands back the value if it is listed and throws otherwise. The lookups and comparisons
        // below rely on this check having run first.
        auto known = [&](std::initializer_list<const char*> values) {
            for (const char* x : values)
                if (v == x) return v;
            throw std::runtime_error("unknown " + k + " \"" + v + "\"");
        };
        // In "shift" and "frame" known() runs in the first comparison, so the later comparisons
        // see only listed values and the last number stands for the one word left. For "skin" the
        // list keeps the number within the four entries of kSkin.
        if (k == "hair") look.hair = known({"bob", "long", "twintails", "ponytail", "spiky", "short", "buns"});
        else if (k == "colour") look.hairColour = kHair.at(known({"black", "brown", "blonde", "pink", "blue", "silver", "purple", "green", "red", "orange"}));
        else if (k == "eyes") look.eyeColour = kEyes.at(known({"blue", "green", "red", "violet", "amber", "brown", "teal"}));
        else if (k == "skin") look.skin = kSkin[std::stoi(known({"0", "1", "2", "3"}))];
        else if (k == "outfit") look.outfit = known({"sailor", "hoodie", "blazer", "kimono", "dress", "armor"});
        else if (k == "face") look.face = known({"smile", "open", "wink", "blush"});
        else if (k == "extra") look.extra = known({"none", "ribbon", "catears", "glasses", "flower", "headphones", "star"});
        else if (k == "shift") look.shift = known({"left", "middle", "right"}) == "left" ? -0.06 : v == "right" ? 0.06 : 0.0;
        else if (k == "bangs") look.bangs = known({"strands", "swept", "straight"});
        else if (k == "frame") look.zoom = known({"wide", "bust", "close"}) == "wide" ? 1.1 : v == "bust" ? 1.0 : 0.84;
        else throw std::runtime_error("unknown key \"" + k + "\"");
        // Steps over the comma. After the last item this is one past the size, which ends the
        // loop.
        at = end + 1;
    }
    return look;
}

// Shapes in picture units: u to the right, v downwards, both 0..1.
bool Ellipse(double u, double v, double cu, double cv, double ru, double rv) {
    const double a = (u - cu) / ru, b = (v - cv) / rv;
    return a * a + b * b < 1;
}
// side() tells by its sign on which side of an edge the point lies. The point is inside when the
// three signs do not disagree, so the corners may be given in either turning order, and a point
// exactly on an edge counts as inside.
bool Triangle(double u, double v, double au, double av, double bu, double bv, double cu, double cv) {
    auto side = [&](double pu, double pv, double qu, double qv) { return (qu - pu) * (v - pv) - (qv - pv) * (u - pu); };
    const double d1 = side(au, av, bu, bv), d2 = side(bu, bv, cu, cv), d3 = side(cu, cv, au, av);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// The eyes, brows, cap and bangs are placed from this centre, but the mouth, neck, back hair and
// extras use plain numbers, so moving the face means moving those as well.
constexpr double kFaceU = 0.5, kFaceV = 0.47, kFaceR = 0.235;

bool Face(double u, double v) {
    // 0 down to the face's centre, 1 at the chin (v = 0.72). The max keeps pow from a negative
    // base, which would give NaN. Halfway down, below = 0.5 and the half-width is about 0.235 * (1
    // - 0.38 * 0.33) = 0.206; at the chin the factor has fallen to 0.62.
    const double below = std::max(0.0, (v - kFaceV) / 0.25);
    const double ru = kFaceR * (1.0 - 0.38 * std::pow(below, 1.6));  // narrowing to a soft chin
    return Ellipse(u, v, kFaceU, kFaceV, ru, 0.25);
}

// The hair cap over the head; spiky hair has points around its crown.
bool Cap(const Look& l, double u, double v) {
    const double du = u - kFaceU, dv = v - (kFaceV - 0.03);
    const double angle = std::atan2(dv, du);
    double r = 0.285;
    if (l.hair == "spiky" && dv < 0.05) {
        // A triangle wave around the crown: the angle is scaled to 0..7 and folded into 0..2, and
        // the radius grows by the full 0.07 where t = 1 and by nothing at 0 and 2. Points
        // therefore stand at 1/7, 3/7, 5/7 and 7/7 of a half turn.
        const double t = std::fmod(std::abs(angle) * 7 / std::numbers::pi, 2.0);
        r += 0.07 * (1 - std::abs(t - 1));
    }
    // The cut at v = 0.52 keeps the cap off the lower half of the head, where the side locks and
    // back hair take over.
    return std::hypot(du / 1.02, dv) < r && v < kFaceV + 0.05;
}

// Bangs: the cap reaches down over the forehead in strands, swept to one side or cut straight.
bool Bangs(const Look& l, double u, double v) {
    // Lowest v that the fringe reaches at this u. The strands are arches 0.2 wide, from 0.34 at u
    // = 0.5 down to 0.40 at u = 0.6. The two tests below replace this value for the other styles.
    double edge = 0.34 + 0.06 * std::abs(std::sin((u - 0.5) * std::numbers::pi * 5.0));
    // Slopes across the forehead, from 0.47 at u = 0.22 up to 0.27 at u = 0.72, and stays level
    // beyond both ends.
    if (l.bangs == "swept") edge = 0.27 + 0.2 * std::clamp((0.72 - u) / 0.5, 0.0, 1.0);
    if (l.bangs == "straight") edge = 0.38;
    // The ellipse trims the fringe to the shape of the head; edge alone would give a band across
    // the whole picture.
    return v < edge && Ellipse(u, v, kFaceU, kFaceV - 0.03, 0.3, 0.31);
}

// length is the v at which the locks end, not a distance from their top at 0.3.
bool SideLocks(const Look& l, double u, double v, double length) {
    (void)l;
    const bool left = u > 0.235 && u < 0.315, right = u > 0.685 && u < 0.765;
    // The sine only shortens a lock, by up to 0.03, so the tips are uneven but never pass length.
    return (left || right) && v > 0.3 && v < length - 0.03 * std::abs(std::sin(u * 60));
}

// Hair behind everything else, which Shade paints first. Short and spiky hair have no such layer
// and fall through to false.
bool BackHair(const Look& l, double u, double v) {
    if (l.hair == "long") return Ellipse(u, v, 0.5, 0.58, 0.31, 0.4) && v < 0.96;
    if (l.hair == "bob") return Ellipse(u, v, 0.5, 0.5, 0.31, 0.24);
    if (l.hair == "twintails") {
        return Ellipse(u, v, 0.13, 0.62, 0.1, 0.27) || Ellipse(u, v, 0.87, 0.62, 0.1, 0.27) ||
               Ellipse(u, v, 0.5, 0.45, 0.3, 0.2);
    }
    if (l.hair == "ponytail") return Ellipse(u, v, 0.82, 0.5, 0.1, 0.28) || Ellipse(u, v, 0.5, 0.45, 0.3, 0.2);
    if (l.hair == "buns") return Ellipse(u, v, 0.27, 0.17, 0.1, 0.1) || Ellipse(u, v, 0.73, 0.17, 0.1, 0.1);
    return false;
}

// Within each outfit the first matching test wins, so details come before the plain cloth. Armor
// has no test of its own: it is what remains once ParseLook has limited the names.
Color Outfit(const Look& l, double u, double v) {
    // Shoulders: a rounded band under the neck.
    const bool body = v > 0.74 && Ellipse(u, v, 0.5, 1.08, 0.36, 0.34);
    // The body is the top of an ellipse centred below the picture at v = 1.08, so the shoulders
    // begin at 0.74 and the figure runs off the bottom edge.
    if (!body) return kNone;
    const double fromMiddle = std::abs(u - 0.5);
    const double neckline = 0.76 + fromMiddle * 1.2;  // the V under the neck
    if (l.outfit == "sailor") {
        const Color navy{0.14f, 0.2f, 0.45f, 1};
        if (Triangle(u, v, 0.46, 0.8, 0.54, 0.8, 0.5, 0.9)) return {0.9f, 0.15f, 0.2f, 1};  // scarf knot
        if (v < neckline + 0.07 && fromMiddle > 0.06) return navy;                           // collar
        if (v > 0.94 && v < 0.965) return navy;                                              // stripe
        return {0.97f, 0.97f, 1.0f, 1};
    }
    if (l.outfit == "hoodie") {
        // The hoodie and the dress take their cloth from the eye colour and the kimono from the
        // hair colour, so those choices change the clothes too.
        const Color cloth = Mix(l.eyeColour, kWhite, 0.35f);
        if (v < 0.82 && fromMiddle < 0.2) return Darker(cloth, 0.25f);  // hood folded at the neck
        // fromMiddle is the same on both sides, so this one test draws two strings, at u = 0.45
        // and 0.55.
        if (v > 0.82 && v < 0.93 && (std::abs(fromMiddle - 0.05) < 0.012)) return kWhite;  // drawstrings
        return cloth;
    }
    if (l.outfit == "blazer") {
        const Color jacket{0.18f, 0.22f, 0.35f, 1};
        if (fromMiddle < 0.1 && v < neckline + 0.2) {
            if (fromMiddle < 0.025 && v > 0.79) return {0.8f, 0.15f, 0.2f, 1};  // tie
            return kWhite;
        }
        return jacket;
    }
    if (l.outfit == "kimono") {
        const Color cloth = Mix(l.hairColour, Color{0.9f, 0.2f, 0.35f, 1}, 0.6f);
        const double cross = 0.78 + (u - 0.42) * 1.4;  // the left panel over the right
        // Tested before the obi, so the white edging runs on over it.
        if (std::abs(v - cross) < 0.03 && u > 0.38) return kWhite;
        if (v > 0.93) return {0.95f, 0.8f, 0.3f, 1};  // obi
        // The sum of the column and row of a 14 by 14 grid is equal along a diagonal, so every
        // fifth diagonal of squares is lightened. At u = 0.3, v = 0.8 it is 4 + 11 = 15, a light
        // square.
        const int dot = static_cast<int>(std::floor(u * 14) + std::floor(v * 14));
        return dot % 5 == 0 ? Lighter(cloth, 0.45f) : cloth;
    }
    if (l.outfit == "dress") {
        const Color cloth = Mix(l.eyeColour, Color{0.95f, 0.45f, 0.6f, 1}, 0.5f);
        if (v < 0.81 && fromMiddle < 0.13) return kWhite;  // round collar
        // The collar above has already claimed everything down to 0.81, so only the part from
        // there to 0.86 shows.
        if (fromMiddle < 0.03 && v < 0.86) return {0.95f, 0.85f, 0.3f, 1};
        return cloth;
    }
    // armor
    const Color steel{0.62f, 0.66f, 0.74f, 1}, gold{0.95f, 0.78f, 0.25f, 1};
    if (std::abs(v - (0.8 + fromMiddle * 0.5)) < 0.02) return gold;
    if (fromMiddle > 0.24 && v < 0.9) return Darker(steel, 0.25f);  // pauldrons
    return steel;
}

Color Eye(const Look& l, double u, double v, double cu, bool winking) {
    const double cv = 0.53;
    const Color lash = Darker(l.hairColour, 0.75f);
    if (winking) {
        // A closed lid: the curve is lowest in the middle, at v = 0.555, and rises to about 0.52
        // at its ends 0.06 away.
        const double arc = cv + 0.025 - 1.2 * (u - cu) * (u - cu) * 8;
        return std::abs(v - arc) < 0.018 && std::abs(u - cu) < 0.06 ? lash : kNone;
    }
    if (!Ellipse(u, v, cu, cv, 0.058, 0.08)) return kNone;
    if (v < cv - 0.045) return lash;                                          // upper lid line
    // Comes before the pupil because the two overlap and the highlight must lie on top. Its offset
    // is the same in both eyes, so the light seems to come from one side.
    if (Ellipse(u, v, cu - 0.022, cv - 0.02, 0.018, 0.02)) return kWhite;     // highlight
    if (Ellipse(u, v, cu, cv + 0.005, 0.022, 0.03)) return Darker(l.eyeColour, 0.6f);  // pupil
    if (v > cv + 0.035) return Lighter(l.eyeColour, 0.35f);                    // lower shine
    return l.eyeColour;
}

// Gives the colour of one point, or kNone outside the figure. Each step overwrites c, so the order
// of the steps is the order of depth: moving one changes what hides what.
Color Shade(const Look& l, double u, double v) {
    const Color hair = l.hairColour;
    const Color hairShine = Lighter(hair, 0.45f);
    Color c = kNone;
    // Painted from the back to the front.
    if (BackHair(l, u, v)) c = Darker(hair, 0.12f);
    if (l.extra == "headphones" && Ellipse(u, v, 0.5, 0.42, 0.33, 0.33) && !Ellipse(u, v, 0.5, 0.42, 0.29, 0.29) && v < 0.42)
        c = {0.25f, 0.25f, 0.3f, 1};
    if (const Color o = Outfit(l, u, v); o.a > 0) c = o;
    // Follows the outfit so that skin shows in the neck opening, and precedes the face so that the
    // chin covers its upper end. The darker tone sets it apart from the chin.
    if (u > 0.45 && u < 0.55 && v > 0.64 && v < 0.8) c = Darker(l.skin, 0.12f);  // neck
    // Only the part that falls over the outfit; the later SideLocks call, ending at 0.62 for long
    // hair, paints the upper part.
    if (l.hair == "long" && v > 0.6 && SideLocks(l, u, v, 0.9)) c = hair;
    if (Face(u, v)) {
        c = l.skin;
        const bool wink = l.face == "wink";
        // -1 is the left side of the picture and 1 the right, which puts the eyes at u = 0.395 and
        // 0.605. Only the right one winks.
        for (double side : {-1.0, 1.0}) {
            const double cu = kFaceU + side * 0.105;
            if (const Color e = Eye(l, u, v, cu, wink && side > 0); e.a > 0) c = e;
            if (std::abs(v - (0.43 - 0.01 * std::abs(u - cu) * 20)) < 0.012 && std::abs(u - cu) < 0.04)
                c = Darker(hair, 0.5f);  // brow
            if ((l.face == "blush" || l.face == "wink") && Ellipse(u, v, kFaceU + side * 0.15, 0.615, 0.04, 0.018))
                c = {0.98f, 0.6f, 0.65f, 1};
        }
        // The open mouth is an ellipse cut flat at v = 0.64. The other faces share a thin curve
        // whose corners, 0.035 out, sit about 0.01 higher than its middle.
        if (l.face == "open") {
            if (Ellipse(u, v, 0.5, 0.645, 0.035, 0.03) && v > 0.64) c = {0.7f, 0.2f, 0.25f, 1};
        } else if (std::abs(v - (0.645 + 8 * (u - 0.5) * (u - 0.5) * -1.0)) < 0.012 && std::abs(u - 0.5) < 0.035) {
            c = {0.7f, 0.25f, 0.3f, 1};
        }
        // Rings 0.02 thick around the eyes. They are drawn before the hair, so a fringe or lock
        // that reaches them covers them.
        if (l.extra == "glasses") {
            for (double side : {-1.0, 1.0}) {
                const double cu = kFaceU + side * 0.105;
                if (Ellipse(u, v, cu, 0.535, 0.085, 0.09) && !Ellipse(u, v, cu, 0.535, 0.065, 0.07))
                    c = {0.3f, 0.22f, 0.2f, 1};
            }
        }
    }
    const double lockEnd = l.hair == "short" ? 0.42 : l.hair == "spiky" ? 0.58 : l.hair == "bob" ? 0.68 : 0.62;
    // Over the face the cap may paint only above v = 0.3 or where the bangs are; without that
    // condition it would hide the brows and much of the eyes, as it reaches down to 0.52.
    if (Cap(l, u, v) && (v < 0.3 || !Face(u, v) || Bangs(l, u, v))) c = hair;
    if (Bangs(l, u, v) || SideLocks(l, u, v, lockEnd)) c = hair;
    if (c.a > 0 && (Cap(l, u, v) || Bangs(l, u, v))) {
        // A ring between radii 0.15 and 0.19, cut to v < 0.3 and u < 0.55, which leaves an arc
        // over the upper left of the hair.
        const double r = std::hypot(u - 0.44, v - 0.3);
        if (r > 0.15 && r < 0.19 && v < 0.3 && u < 0.55) c = hairShine;  // the ring of light on the hair
    }
    if (l.hair == "twintails" && (Ellipse(u, v, 0.17, 0.38, 0.035, 0.035) || Ellipse(u, v, 0.83, 0.38, 0.035, 0.035)))
        c = {0.95f, 0.3f, 0.4f, 1};
    if (l.hair == "ponytail" && Ellipse(u, v, 0.77, 0.3, 0.035, 0.035)) c = {0.95f, 0.3f, 0.4f, 1};
    if (l.extra == "catears") {
        for (double side : {-1.0, 1.0}) {
            const double bu = 0.5 + side * 0.2;
            if (Triangle(u, v, bu - 0.09, 0.24, bu + 0.09, 0.24, bu + side * 0.06, 0.05)) c = hair;
            if (Triangle(u, v, bu - 0.045, 0.22, bu + 0.045, 0.22, bu + side * 0.045, 0.11)) c = {0.98f, 0.65f, 0.72f, 1};
        }
    }
    if (l.extra == "ribbon") {
        const Color red{0.92f, 0.2f, 0.3f, 1};
        // Two triangles meet in a point at (0.7, 0.17), and the knot drawn next covers the join.
        if (Triangle(u, v, 0.7, 0.17, 0.62, 0.08, 0.62, 0.26) || Triangle(u, v, 0.7, 0.17, 0.79, 0.08, 0.79, 0.26))
            c = red;
        if (Ellipse(u, v, 0.7, 0.17, 0.03, 0.03)) c = Darker(red, 0.3f);
    }
    if (l.extra == "flower") {
        const Color petal{1.0f, 0.95f, 0.98f, 1};
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * std::numbers::pi / 5;
            if (Ellipse(u, v, 0.28 + 0.045 * std::cos(a), 0.3 + 0.045 * std::sin(a), 0.035, 0.035)) c = petal;
        }
        if (Ellipse(u, v, 0.28, 0.3, 0.025, 0.025)) c = {0.98f, 0.8f, 0.2f, 1};
    }
    if (l.extra == "star") {
        const double du = u - 0.7, dv = v - 0.2;
        const double a = std::atan2(dv, du), r = std::hypot(du, dv);
        // Counts fifths of a turn, t being the place within one. Adding 10 keeps the value
        // positive, since fmod keeps the sign; the further 0.25 turns the star so that straight up
        // gives t = 0, a tip. The radius is 0.075 at a tip and 0.035 between two.
        const double t = std::fmod(a * 5 / (2 * std::numbers::pi) + 10.25, 1.0);
        if (r < 0.035 + 0.04 * std::abs(t - 0.5) * 2) c = {0.99f, 0.85f, 0.2f, 1};
    }
    if (l.extra == "headphones" && (Ellipse(u, v, 0.21, 0.5, 0.055, 0.085) || Ellipse(u, v, 0.79, 0.5, 0.055, 0.085)))
        c = {0.3f, 0.3f, 0.36f, 1};
    return c;
}

// Empty cells beside the figure become its outline.
void Outline(content::GridArt& art, const Color& ink) {
    // Cells are gathered first and painted after the scan, so each decision is made on the figure
    // as drawn and the outline stays one cell thick.
    const int g = art.grid();
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < g; ++y)
        for (int x = 0; x < g; ++x) {
            // Painted cells are left alone: the outline grows outwards and takes nothing from the
            // figure.
            if (art.at(x, y).a > 0) continue;
            // Only the four direct neighbours count, so a cell that touches the figure just at a
            // corner stays empty.
            const int n[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& p : n)
                if (p[0] >= 0 && p[1] >= 0 && p[0] < g && p[1] < g && art.at(p[0], p[1]).a > 0 &&
                    !(art.at(p[0], p[1]) == ink)) {
                    edge.emplace_back(x, y);
                    break;
                }
        }
    for (auto [x, y] : edge) art.at(x, y) = ink;
}

}  // namespace

int main(int argc, char** argv) {
    std::string lookText;
    int grid = 0;
    std::filesystem::path out;
    // Options are read in pairs. A last option without a value is passed over, and so is an
    // unknown option together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--look") lookText = argv[i + 1];
        else if (a == "--grid") grid = std::stoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
    }
    // The look may be missing, as the defaults cover it. Exit code 2 means a wrong call, 1 a
    // failure while drawing or writing.
    if (out.empty() || grid < 20 || grid > 150) {
        std::cerr << "usage: pixelart-anime --look KEY=VALUE,... --grid G --out FILE.png\n";
        return 2;
    }
    try {
        const Look look = ParseLook(lookText);
        content::GridArt art(grid);
        // A margin of a cell or two keeps room for the outline.
        const double inset = 1.5, span = grid - 2 * inset;
        art.Draw([&](double x, double y) {
            // With a grid of 32 the span is 29, so x = 1.5 gives u = 0 and x = 30.5 gives u = 1.
            const double u = (x - inset) / span, v = (y - inset) / span;
            // Scales about the middle of the picture: zoom 1.1 takes in a wider area, so the
            // figure looks smaller, and 0.84 brings it nearer. Subtracting shift moves the figure
            // the other way: with 0.06 and zoom 1, its middle appears at u = 0.56.
            return Shade(look, 0.5 + (u - 0.5) * look.zoom - look.shift, 0.5 + (v - 0.5) * look.zoom);
        });
        // Needs the finished figure, since it works from the cells left empty. The file is written
        // last, so an error in the look or the drawing leaves the output untouched.
        Outline(art, Darker(look.hairColour, 0.85f));
        art.Despeckle();
        art.SnapToConversionLevels();
        engine::WriteFileAtomic(out, art.Render().EncodeToPNG());
    } catch (const std::exception& e) {
        std::cerr << "pixelart-anime: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
