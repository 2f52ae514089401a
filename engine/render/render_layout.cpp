/*
 * Turns layout XML elements into render components on a node. RegisterRenderLayout binds an
 * element name to an Add function, which names the attributes it accepts, adds its component and
 * fills the fields, using a default where an attribute is absent. Small readers shared by these
 * functions handle layers, ranges, time:value pairs and colors. Bad values go to ctx.Fail, and
 * code such as LayoutColor and Anchor relies on that call not returning.
 */
#include "engine/render/render_layout.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/io/resources.hpp"
#include "engine/render/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material_library.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/layout.hpp"

namespace engine {

// Gives nullopt for malformed input and reports nothing itself, so callers word the error. Only
// spaces are trimmed; empty text reaches the number branch, where its empty part is refused.
std::optional<Color> ParseLayoutColor(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (!s.empty() && s.front() == '#') {
        s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        // Alpha starts at 255, so six digits give an opaque color: #FF8000 runs the loop three
        // times and yields 255, 128, 0, 255.
        std::uint8_t b[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            unsigned v = 0;
            auto [p, ec] = std::from_chars(s.data() + i * 2, s.data() + i * 2 + 2, v, 16);
            // from_chars can stop after one digit, as in "1G", and still report success; comparing
            // p with the end of the pair rejects that.
            if (ec != std::errc() || p != s.data() + i * 2 + 2) return std::nullopt;
            b[i] = static_cast<std::uint8_t>(v);
        }
        return Color::FromBytes({b[0], b[1], b[2], b[3]});
    }
    float c[4] = {0, 0, 0, 1};
    std::size_t n = 0, start = 0;
    // Each pass takes one part up to the next comma. A trailing comma leaves an empty last part,
    // so "1,0,0," is refused and not read as three channels.
    while (true) {
        std::size_t comma = s.find(',', start);
        std::string part(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // Refuses a fifth channel before it is written past the end of c.
        if (n >= 4) return std::nullopt;
        char* end = nullptr;
        float v = std::strtof(part.c_str(), &end);
        // strtof also accepts "nan" and "inf" and overflows to infinity, so the finite test is
        // needed. Values outside 0..1 pass unchanged.
        if (part.empty() || end == part.c_str() || !std::isfinite(v)) return std::nullopt;
        while (*end == ' ') ++end;
        if (*end) return std::nullopt;
        c[n++] = v;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (n < 3) return std::nullopt;
    return Color{c[0], c[1], c[2], c[3]};
}

Color LayoutColor(const pugi::xml_node& xml, const char* attr, const Color& fallback, LayoutContext& ctx) {
    if (!ctx.Has(xml, attr)) return fallback;
    auto c = ParseLayoutColor(xml.attribute(attr).value());
    if (!c)
        ctx.Fail(xml, std::string("attribute ") + attr + ": \"" + xml.attribute(attr).value() +
                          "\" is not a color (#RRGGBB, #RRGGBBAA or r,g,b[,a])");
    return *c;
}

namespace {

// Held to 0..31 because a layer is matched against a 32-bit culling mask, one bit per layer.
int Layer(const pugi::xml_node& x, LayoutContext& ctx) {
    int l = ctx.Int(x, "layer", 0);
    if (l < 0 || l > 31) ctx.Fail(x, "layer must be 0..31");
    return l;
}

// An absent attribute means all layers, and "none" gives 0. Otherwise the bits of the listed
// layers are ORed together, so order and repeats make no difference.
std::uint32_t Mask(const pugi::xml_node& x, LayoutContext& ctx) {
    if (!ctx.Has(x, "cullingMask")) return kAllLayers;
    std::string_view v = x.attribute("cullingMask").value();
    if (v == "all") return kAllLayers;
    if (v == "none") return 0;
    std::uint32_t m = 0;
    for (float f : ctx.Floats(x, "cullingMask", 1, 32)) {
        // The list is read as floats, so 2.5 has to be refused by the floor test; NaN fails it
        // too, since NaN is unequal to itself. This must come before the cast to int.
        if (f < 0 || f > 31 || f != std::floor(f)) ctx.Fail(x, "cullingMask lists layers 0..31, \"all\" or \"none\"");
        m |= LayerBit(static_cast<int>(f));
    }
    return m;
}

RandomRange Range(const pugi::xml_node& x, const char* attr, RandomRange fallback, LayoutContext& ctx) {
    if (!ctx.Has(x, attr)) return fallback;
    // Two numbers are passed on in the order written, without sorting.
    auto f = ctx.Floats(x, attr, 1, 2);
    return f.size() == 1 ? RandomRange(f[0]) : RandomRange(f[0], f[1]);
}

// "t:value t:value ..." pairs, as used by bursts and color keys.
std::vector<std::pair<float, std::string>> Pairs(const pugi::xml_node& x, const char* attr, LayoutContext& ctx) {
    // A missing attribute reads as empty text in pugixml, so the loop does not run and the list is
    // empty. Items are split at whitespace, so a value cannot contain spaces: "0:1,0,0 1:#0000FF"
    // gives 0 with "1,0,0" and 1 with "#0000FF".
    std::vector<std::pair<float, std::string>> out;
    std::istringstream in(x.attribute(attr).value());
    std::string item;
    while (in >> item) {
        auto colon = item.find(':');
        float t = 0;
        const char* b = item.data();
        // Without a colon the range is empty and the first test below catches it. p must land on
        // the colon, which refuses "0.5s:3", and something must follow the colon, which refuses
        // "0.5:".
        auto [p, ec] = std::from_chars(b, b + (colon == std::string::npos ? 0 : colon), t);
        if (colon == std::string::npos || ec != std::errc() || p != b + colon || colon + 1 >= item.size())
            ctx.Fail(x, std::string("attribute ") + attr + ": \"" + item + "\" is not time:value");
        out.emplace_back(t, item.substr(colon + 1));
    }
    return out;
}

template <class R>
void RendererCommon(R& r, const pugi::xml_node& x, LayoutContext& ctx) {
    r.enabled = ctx.Bool(x, "enabled", true);
    r.sortingOrder = ctx.Int(x, "order", 0);
    r.layer = Layer(x, ctx);
}

TextAnchor Anchor(const pugi::xml_node& x, LayoutContext& ctx) {
    // The order must match TextAnchor, because the index is cast to the enum: "MiddleCenter" is
    // found at 4, the value of TextAnchor::MiddleCenter. TextMesh::localBounds also computes with
    // that numbering.
    static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    std::string v = ctx.String(x, "anchor", "MiddleCenter");
    for (int i = 0; i < 9; ++i)
        if (v == names[i]) return static_cast<TextAnchor>(i);
    ctx.Fail(x, "anchor \"" + v + "\" is not one of UpperLeft ... LowerRight");
}

void AddCamera(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"enabled", "size", "rect", "depth", "near", "far", "clear", "background", "cullingMask", "main"});
    auto* c = n.AddComponent<Camera>();
    c->enabled = ctx.Bool(x, "enabled", true);
    // The component's own initial value is the fallback, so the default stays defined in Camera.
    // The same holds for near, far and background.
    c->orthographicSize = ctx.Float(x, "size", c->orthographicSize);
    if (c->orthographicSize <= 0) ctx.Fail(x, "size must be above 0");
    if (ctx.Has(x, "rect")) {
        auto r = ctx.Floats(x, "rect", 4, 4);
        c->rect = {r[0], r[1], r[2], r[3]};
    }
    c->depth = ctx.Float(x, "depth", 0);
    c->nearClipPlane = ctx.Float(x, "near", c->nearClipPlane);
    c->farClipPlane = ctx.Float(x, "far", c->farClipPlane);
    std::string clear = ctx.String(x, "clear", "solid");
    if (clear == "solid") c->clearFlags = CameraClearFlags::SolidColor;
    else if (clear == "depth") c->clearFlags = CameraClearFlags::Depth;
    else if (clear == "nothing") c->clearFlags = CameraClearFlags::Nothing;
    else ctx.Fail(x, "clear must be solid, depth or nothing");
    c->backgroundColor = LayoutColor(x, "background", c->backgroundColor, ctx);
    c->cullingMask = Mask(x, ctx);
    c->isMain = ctx.Bool(x, "main", false);
}

void AddBox(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"enabled", "center", "size", "layer"});
    auto* b = n.AddComponent<BoxCollider>();
    b->enabled = ctx.Bool(x, "enabled", true);
    b->center = ctx.Vec3(x, "center", {});
    b->size = ctx.Vec3(x, "size", {1, 1, 1});
    b->layer = Layer(x, ctx);
}

void AddQuad(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"enabled", "order", "layer", "material", "color"});
    auto* q = n.AddComponent<QuadRenderer>();
    RendererCommon(*q, x, ctx);
    // Without a material the pointer stays null and QuadRenderer::drawColor gives a clear color,
    // whatever the color attribute says.
    if (ctx.Has(x, "material")) q->sharedMaterial = MaterialLibrary::Get(ctx.RequireString(x, "material"));
    q->color = LayoutColor(x, "color", Color::white(), ctx);
}

void AddSprite(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"enabled", "order", "layer", "sprite", "color", "ppu", "size", "flipX", "flipY"});
    auto* s = n.AddComponent<SpriteRenderer>();
    RendererCommon(*s, x, ctx);
    if (ctx.Has(x, "sprite")) {
        std::string name = ctx.RequireString(x, "sprite");
        s->sprite = Resources::LoadTexture(name);
        if (!s->sprite) ctx.Fail(x, "no texture \"" + name + "\" among the resources");
    }
    s->color = LayoutColor(x, "color", Color::white(), ctx);
    s->pixelsPerUnit = ctx.Float(x, "ppu", 100.0f);
    if (s->pixelsPerUnit <= 0) ctx.Fail(x, "ppu must be above 0");
    // Left at zero, the size comes from the texture divided by ppu, which is why ppu must be above
    // 0. One non-zero component is enough for drawSize to use this value instead.
    s->size = ctx.Vec2(x, "size", {});
    s->flipX = ctx.Bool(x, "flipX", false);
    s->flipY = ctx.Bool(x, "flipY", false);
}

void AddText(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"enabled", "order", "layer", "text", "color", "characterSize", "fontSize", "font", "anchor",
                      "alignment", "lineSpacing"});
    auto* t = n.AddComponent<TextMesh>();
    RendererCommon(*t, x, ctx);
    t->text = ctx.String(x, "text", "");
    t->color = LayoutColor(x, "color", Color::white(), ctx);
    t->characterSize = ctx.Float(x, "characterSize", 1.0f);
    t->fontSize = ctx.Int(x, "fontSize", 32);
    if (t->fontSize <= 0 || t->fontSize > 512) ctx.Fail(x, "fontSize must be 1..512");
    t->fontName = ctx.String(x, "font", "");
    t->anchor = Anchor(x, ctx);
    std::string a = ctx.String(x, "alignment", "center");
    if (a == "left") t->alignment = TextAlignment::Left;
    else if (a == "center") t->alignment = TextAlignment::Center;
    else if (a == "right") t->alignment = TextAlignment::Right;
    else ctx.Fail(x, "alignment must be left, center or right");
    t->lineSpacing = ctx.Float(x, "lineSpacing", 1.0f);
}

void AddParticles(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"playOnAwake", "looping", "duration", "startDelay", "lifetime", "speed", "size", "color",
                      "colorOverLifetime", "endSize", "gravity", "rate", "bursts", "max", "radius", "direction",
                      "spread", "seed", "unscaled", "texture", "order", "layer"});
    auto* e = n.AddComponent<ParticleEffect>();
    e->playOnAwake = ctx.Bool(x, "playOnAwake", true);
    e->looping = ctx.Bool(x, "looping", false);
    e->duration = ctx.Float(x, "duration", 1.0f);
    e->startDelay = ctx.Float(x, "startDelay", 0.0f);
    e->startLifetime = Range(x, "lifetime", e->startLifetime, ctx);
    e->startSpeed = Range(x, "speed", e->startSpeed, ctx);
    e->startSize = Range(x, "size", e->startSize, ctx);
    e->startColor = LayoutColor(x, "color", Color::white(), ctx);
    // Keys are appended in the order written; nothing here sorts them by time. Values go straight
    // to ParseLayoutColor, as LayoutColor reads whole attributes.
    for (auto& [t, v] : Pairs(x, "colorOverLifetime", ctx)) {
        auto c = ParseLayoutColor(v);
        if (!c) ctx.Fail(x, "colorOverLifetime: \"" + v + "\" is not a color");
        e->colorOverLifetime.push_back({t, *c});
    }
    e->endSizeFactor = ctx.Float(x, "endSize", 1.0f);
    e->gravity = ctx.Float(x, "gravity", 0.0f);
    e->rateOverTime = ctx.Float(x, "rate", 10.0f);
    for (auto& [t, v] : Pairs(x, "bursts", ctx)) {
        int count = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), count);
        // The whole value must be an integer of 0 or more: "0.5:30" gives time 0.5 and count 30,
        // while "0.5:30x" stops at the x and fails.
        if (ec != std::errc() || p != v.data() + v.size() || count < 0) ctx.Fail(x, "bursts: \"" + v + "\" is not a count");
        e->bursts.push_back({t, count});
    }
    e->maxParticles = ctx.Int(x, "max", 1000);
    if (e->maxParticles < 0 || e->maxParticles > ParticleEffect::kMaxReserve)
        ctx.Fail(x, "max must be 0.." + std::to_string(ParticleEffect::kMaxReserve));
    e->radius = ctx.Float(x, "radius", 0.0f);
    e->direction = ctx.Vec3(x, "direction", {0, 1, 0});
    e->spreadAngle = ctx.Float(x, "spread", 30.0f);
    // A negative seed is accepted and wraps modulo 2^32, so -1 becomes 4294967295.
    e->randomSeed = static_cast<std::uint32_t>(ctx.Int(x, "seed", 1));
    e->useUnscaledTime = ctx.Bool(x, "unscaled", false);
    if (ctx.Has(x, "texture")) {
        std::string name = ctx.RequireString(x, "texture");
        e->texture = Resources::LoadTexture(name);
        if (!e->texture) ctx.Fail(x, "no texture \"" + name + "\" among the resources");
    }
    e->sortingOrder = ctx.Int(x, "order", 0);
    e->layer = Layer(x, ctx);
}

}  // namespace

void RegisterRenderLayout() {
    // The lambda runs when this static is first initialised, which C++ does once even with several
    // threads calling, so later calls register nothing again.
    static const bool done = [] {
        LayoutRegistry::RegisterComponent("Camera", AddCamera);
        LayoutRegistry::RegisterComponent("BoxCollider", AddBox);
        LayoutRegistry::RegisterComponent("QuadRenderer", AddQuad);
        LayoutRegistry::RegisterComponent("SpriteRenderer", AddSprite);
        LayoutRegistry::RegisterComponent("TextMesh", AddText);
        LayoutRegistry::RegisterComponent("ParticleEffect", AddParticles);
        return true;
    }();
    (void)done;
}

}  // namespace engine
