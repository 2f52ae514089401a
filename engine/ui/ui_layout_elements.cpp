/*
 * Teaches the layout loader how to turn interface elements in XML into configured components.
 * Registration stores one reader per element name; when the loader meets the element, the reader
 * finds or adds the component on the node and fills its fields from the attributes. Small helpers
 * parse the shared attribute shapes such as named choices, colours, padding and sprites, and
 * report bad input through the context's Fail. An absent attribute either resets the field to a
 * constant or keeps the component's current value, depending on the fallback passed. Several
 * readers depend on order, setting ranges, options or sprites before the values that rest on them.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_layout.hpp"

namespace engine {

namespace {

using Xml = pugi::xml_node;

// Reduces a name to a form in which spelling variants compare equal: "Bold-Italic", "bold_italic"
// and "boldItalic" all become "bolditalic". The cast to unsigned char is needed because
// std::tolower is undefined for negative char values, which bytes of UTF-8 text can be.
std::string Lower(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '-' && c != '_') out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// One of the named choices, compared without case, dashes or underscores.
template <class E>
E Choice(const Xml& x, LayoutContext& ctx, const char* attr, std::initializer_list<std::pair<const char*, E>> choices,
         E fallback) {
    // The fallback is returned as it is and need not be one of the listed choices.
    if (!ctx.Has(x, attr)) return fallback;
    std::string v = Lower(x.attribute(attr).value());
    std::string names;
    for (const auto& [name, value] : choices) {
        // Both sides go through Lower, so the table may be written in whichever style reads best.
        // The first match wins, and two names may share one value.
        if (Lower(name) == v) return value;
        names += names.empty() ? name : std::string(", ") + name;
    }
    // By now names holds every choice, since the loop ran to its end. No return follows, so this
    // function relies on Fail not coming back to its caller.
    ctx.Fail(x, std::string("attribute ") + attr + ": \"" + x.attribute(attr).value() + "\" is not one of " + names);
}

// An absent attribute gives the fallback, but one that is present and cannot be parsed fails the
// element instead of falling back.
Color ColorAttr(const Xml& x, LayoutContext& ctx, const char* attr, Color fallback) {
    if (!ctx.Has(x, attr)) return fallback;
    Color c;
    if (!RichText::ParseColor(x.attribute(attr).value(), c))
        ctx.Fail(x, std::string("attribute ") + attr + ": \"" + x.attribute(attr).value() +
                        "\" is not a colour (#RRGGBB, #RRGGBBAA or a name)");
    return c;
}

Rect RectAttr(const Xml& x, LayoutContext& ctx, const char* attr, Rect fallback) {
    if (!ctx.Has(x, attr)) return fallback;
    // Asks for exactly four numbers, which is what makes the four index reads below valid.
    auto f = ctx.Floats(x, attr, 4, 4);
    return {f[0], f[1], f[2], f[3]};
}

// Shared by text alignment and the child alignment of layout groups. The short names are aliases
// for the middle row: "left" is the same as "middle-left", and "center" the same as
// "middle-center". Because Choice ignores case and dashes, "upperLeft" matches "upper-left" as
// well.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"upper-left", TextAnchor::UpperLeft},   {"upper-center", TextAnchor::UpperCenter},
    {"upper-right", TextAnchor::UpperRight}, {"middle-left", TextAnchor::MiddleLeft},
    {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
    {"lower-left", TextAnchor::LowerLeft},   {"lower-center", TextAnchor::LowerCenter},
    {"lower-right", TextAnchor::LowerRight}, {"left", TextAnchor::MiddleLeft},
    {"center", TextAnchor::MiddleCenter},    {"right", TextAnchor::MiddleRight},
};

// Three outcomes: an empty name gives null without a lookup, a malformed name fails the element,
// and a well-formed name with no resource behind it only logs a warning and gives null. Callers
// must therefore accept null.
std::shared_ptr<Sprite> SpriteAttr(const Xml& x, LayoutContext& ctx, const char* attr) {
    std::string name = ctx.String(x, attr);
    if (name.empty()) return nullptr;
    if (!Resources::IsValidName(name)) ctx.Fail(x, "attribute " + std::string(attr) + ": \"" + name + "\" is not a resource name");
    auto s = Sprite::Load(name);
    // Missing art leaves a plain rectangle rather than a screen that does not load.
    if (!s) Log::Warn("{}: no image resource \"{}\"", ctx.Where(x), name);
    return s;
}

// Uses the graphic's current values as fallbacks, so each graphic class keeps its own default
// colour and raycast setting when the attributes are absent.
void GraphicAttrs(Graphic& g, const Xml& x, LayoutContext& ctx) {
    g.color = ColorAttr(x, ctx, "color", g.color);
    g.raycastTarget = ctx.Bool(x, "raycastTarget", g.raycastTarget);
}

// Unlike GraphicAttrs, falls back to true rather than to the current value, so an element without
// these attributes switches both settings on even if the component had them off.
void SelectableAttrs(Selectable& s, const Xml& x, LayoutContext& ctx) {
    s.interactable = ctx.Bool(x, "interactable", true);
    s.keyboardFocusable = ctx.Bool(x, "keyboardFocusable", true);
}

// Named anchor presets: a point of the parent, or a stretch along one or both axes.
bool AnchorPreset(std::string_view name, Vector2& min, Vector2& max) {
    // Anchors are fractions of the parent with y growing upwards, so "top" is (.5, 1). Equal min
    // and max pin the rectangle to a point; where they differ on an axis, it stretches along that
    // axis.
    static const struct {
        const char* name;
        Vector2 min, max;
    } presets[] = {
        {"center", {.5f, .5f}, {.5f, .5f}},     {"top", {.5f, 1}, {.5f, 1}},
        {"bottom", {.5f, 0}, {.5f, 0}},         {"left", {0, .5f}, {0, .5f}},
        {"right", {1, .5f}, {1, .5f}},          {"top-left", {0, 1}, {0, 1}},
        {"top-right", {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}},
        {"bottom-right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
        {"stretch-top", {0, 1}, {1, 1}},        {"stretch-middle", {0, .5f}, {1, .5f}},
        {"stretch-bottom", {0, 0}, {1, 0}},     {"stretch-left", {0, 0}, {0, 1}},
        {"stretch-center", {.5f, 0}, {.5f, 1}}, {"stretch-right", {1, 0}, {1, 1}},
    };
    std::string l = Lower(name);
    for (const auto& p : presets)
        if (Lower(p.name) == l) {
            min = p.min;
            max = p.max;
            return true;
        }
    // On an unknown name min and max are left untouched, and the caller goes on to read the text
    // as numbers.
    return false;
}

// Applies the attributes from general to specific, so a later one overrides what an earlier one
// set: anchors, then the single anchor corners, pivot, size, position, and last the offsets. The
// order does not follow the order of attributes in the XML. Size has to come after the anchors
// because its default depends on whether they stretch.
void ReadRectTransform(Node& n, const Xml& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"anchors", "anchorMin", "anchorMax", "pivot", "pos", "size", "offsets", "offsetMin", "offsetMax"});
    RectTransform* rt = RectTransform::Of(&n);
    if (ctx.Has(x, "anchors")) {
        Vector2 min, max;
        std::string v = x.attribute("anchors").value();
        // A preset name is tried first and numbers second. Two numbers make a point anchor: "0 1"
        // sets min and max both to (0, 1). Four give two corners: "0 0 1 0.5" sets min (0, 0) and
        // max (1, 0.5). Three are within the range passed to Floats, so they are refused
        // separately.
        if (!AnchorPreset(v, min, max)) {
            auto f = ctx.Floats(x, "anchors", 2, 4);
            if (f.size() == 3) ctx.Fail(x, "attribute anchors: \"" + v + "\" needs 2 or 4 numbers, or a preset name");
            min = {f[0], f[1]};
            max = f.size() == 4 ? Vector2{f[2], f[3]} : min;
        }
        rt->SetAnchors(min, max);
    }
    // The fallbacks are read back from the transform, so one corner can adjust a preset:
    // anchors="stretch" with anchorMin="0 0.5" ends as min (0, 0.5), max (1, 1).
    rt->SetAnchors(ctx.Vec2(x, "anchorMin", rt->anchorMin()), ctx.Vec2(x, "anchorMax", rt->anchorMax()));
    rt->SetPivot(ctx.Vec2(x, "pivot", rt->pivot()));
    // Stretched rectangles default to filling their anchors; fixed ones keep the usual 100 x 100.
    Vector2 span = rt->anchorMax() - rt->anchorMin();
    // Decided per axis. For "stretch-top" the span is (1, 0), so the width defaults to 0, meaning
    // exactly as wide as the anchors, while the height keeps its current value.
    Vector2 defaultSize{span.x != 0 ? 0.0f : rt->sizeDelta().x, span.y != 0 ? 0.0f : rt->sizeDelta().y};
    rt->SetSizeDelta(ctx.Vec2(x, "size", defaultSize));
    if (ctx.Has(x, "pos")) rt->SetAnchoredPosition(ctx.Vec2(x, "pos", {}));
    if (ctx.Has(x, "offsets")) {
        auto f = ctx.Floats(x, "offsets", 1, 4);
        if (f.size() == 3) ctx.Fail(x, "attribute offsets: needs 1, 2 or 4 numbers (left, bottom, right, top)");
        // Missing sides are mirrored: one number serves all four, and two are left and bottom,
        // repeated for right and top. "10 20" gives l=10, b=20, r=10, t=20.
        float l = f[0], b = f.size() > 1 ? f[1] : f[0], r = f.size() == 4 ? f[2] : l, t = f.size() == 4 ? f[3] : b;
        rt->SetOffsetMin({l, b});
        // The attribute gives insets that are positive inwards, while the upper right offset is
        // measured outwards from the anchor, hence the minus signs. "1 2 3 4" sets the minimum to
        // (1, 2) and the maximum to (-3, -4).
        rt->SetOffsetMax({-r, -t});
    }
    // These two are raw offsets with no sign change: offsetMax="-10 -20" equals a right inset of
    // 10 and a top inset of 20. Coming last, they can replace one corner of what "offsets" set.
    if (ctx.Has(x, "offsetMin")) rt->SetOffsetMin(ctx.Vec2(x, "offsetMin", {}));
    if (ctx.Has(x, "offsetMax")) rt->SetOffsetMax(ctx.Vec2(x, "offsetMax", {}));
}

// The order here is left, right, top, bottom, not the left, bottom, right, top of "offsets" and
// "border". Two numbers mean horizontal, then vertical: "8 4" gives left 8, right 8, top 4, bottom
// 4. An absent attribute gives a default-constructed padding. As in Choice, the last line counts
// on Fail not returning.
RectOffset PaddingAttr(const Xml& x, LayoutContext& ctx) {
    if (!ctx.Has(x, "padding")) return {};
    auto f = ctx.Floats(x, "padding", 1, 4);
    if (f.size() == 1) return {f[0], f[0], f[0], f[0]};
    if (f.size() == 2) return {f[0], f[0], f[1], f[1]};
    if (f.size() == 4) return {f[0], f[1], f[2], f[3]};
    ctx.Fail(x, "attribute padding: needs 1, 2 or 4 numbers (left, right, top, bottom)");
}

// Works on the common base, so the horizontal and vertical groups accept the same attributes with
// the same defaults. The fallbacks are constants, so reading an element resets whatever it leaves
// out.
void ReadHV(HorizontalOrVerticalLayoutGroup& g, const Xml& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
                      "childForceExpandWidth", "childForceExpandHeight", "reverseArrangement"});
    g.padding = PaddingAttr(x, ctx);
    g.spacing = ctx.Float(x, "spacing", 0);
    g.childAlignment = Choice(x, ctx, "childAlignment", kAnchors, TextAnchor::UpperLeft);
    g.childControlWidth = ctx.Bool(x, "childControlWidth", true);
    g.childControlHeight = ctx.Bool(x, "childControlHeight", true);
    g.childForceExpandWidth = ctx.Bool(x, "childForceExpandWidth", true);
    g.childForceExpandHeight = ctx.Bool(x, "childForceExpandHeight", true);
    g.reverseArrangement = ctx.Bool(x, "reverseArrangement", false);
}

// T must be named at each call, because a lambda converts to the function pointer but its type
// cannot be deduced through it. For the same reason the readers passed in must not capture
// anything.
template <class T>
void Register(const char* element, void (*read)(T&, const Xml&, LayoutContext&)) {
    // The pointer is captured by value because the registered function is called long after
    // Register has returned.
    LayoutRegistry::RegisterComponent(element, [read](Node& n, const Xml& x, LayoutContext& ctx) {
        // An existing component is reused, so an element can configure one the node already has.
        // Readers can thus meet a component that is not freshly made, which matters for fields
        // they append to or leave alone.
        T* c = n.GetComponent<T>();
        if (!c) c = n.AddComponent<T>();
        read(*c, x, ctx);
    });
}

}  // namespace

// Every reader below starts by handing AllowOnly the attributes it understands, so a new attribute
// has to be added to that list as well as being read.
bool RegisterUiLayoutElements() {
    static bool done = false;
    if (done) return true;
    // Set before the registrations, so a call made while they run would return at once.
    done = true;

    // Registered directly rather than through Register, since this reader takes the node and gets
    // its transform from RectTransform::Of.
    LayoutRegistry::RegisterComponent("RectTransform", ReadRectTransform);

    Register<Canvas>("Canvas", [](Canvas& c, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"sortingOrder", "scaleFactor"});
        c.sortingOrder = ctx.Int(x, "sortingOrder", 0);
        // The setter is called only when the attribute is written; otherwise the canvas keeps the
        // factor it has.
        if (ctx.Has(x, "scaleFactor")) c.SetScaleFactor(ctx.Float(x, "scaleFactor", 1));
    });
    Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"mode", "referenceResolution", "match", "screenMatchMode", "scaleFactor"});
        s.uiScaleMode = Choice(x, ctx, "mode",
                               {{"scaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                                {"constantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize}},
                               s.uiScaleMode);
        s.referenceResolution = ctx.Vec2(x, "referenceResolution", s.referenceResolution);
        // Tested after the assignment, so the rule covers a value kept from the component as well
        // as one from the XML.
        if (s.referenceResolution.x <= 0 || s.referenceResolution.y <= 0)
            ctx.Fail(x, "attribute referenceResolution: both sides must be above 0");
        // Out-of-range numbers are pulled into 0 to 1 without an error, so "1.5" counts as 1.
        s.matchWidthOrHeight = Mathf::Clamp01(ctx.Float(x, "match", s.matchWidthOrHeight));
        s.screenMatchMode = Choice(x, ctx, "screenMatchMode",
                                   {{"matchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                                    {"expand", CanvasScaler::ScreenMatchMode::Expand},
                                    {"shrink", CanvasScaler::ScreenMatchMode::Shrink}},
                                   s.screenMatchMode);
        s.scaleFactor = ctx.Float(x, "scaleFactor", s.scaleFactor);
    });
    Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
        g.alpha = Mathf::Clamp01(ctx.Float(x, "alpha", 1));
        g.interactable = ctx.Bool(x, "interactable", true);
        g.blocksRaycasts = ctx.Bool(x, "blocksRaycasts", true);
        g.ignoreParentGroups = ctx.Bool(x, "ignoreParentGroups", false);
    });

    Register<Image>("Image", [](Image& img, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"sprite", "color", "raycastTarget", "type", "fillMethod", "fillOrigin", "fillAmount",
                          "preserveAspect", "nativeSize", "border"});
        GraphicAttrs(img, x, ctx);
        // Assigned even when the attribute is absent, so a sprite set earlier on a reused
        // component is cleared.
        img.sprite = SpriteAttr(x, ctx, "sprite");
        if (ctx.Has(x, "border")) {
            // Shared sprites are read-only: a sliced use gets its own copy with the margins.
            std::vector<float> b = ctx.Floats(x, "border", 1, 4);
            // Two or three numbers are refused here, though padding and offsets accept two, so the
            // short form of those attributes does not carry over to borders.
            if (b.size() == 2 || b.size() == 3) ctx.Fail(x, "attribute border: one value or four (left,bottom,right,top)");
            for (float v : b)
                if (v < 0) ctx.Fail(x, "attribute border: margins must be 0 or more");
            // With no sprite there is nothing to put margins on, so the border is dropped, though
            // its numbers have already been checked.
            if (img.sprite.get()) {
                auto copy = std::make_shared<Sprite>(*img.sprite.get());
                // One number is used for all four margins: "12" gives 12 on each side.
                copy->border = b.size() == 1 ? Sprite::Border{b[0], b[0], b[0], b[0]} : Sprite::Border{b[0], b[1], b[2], b[3]};
                img.sprite = copy;
            }
        }
        img.type = Choice(x, ctx, "type",
                          {{"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced},
                           {"tiled", Image::Type::Tiled}, {"filled", Image::Type::Filled}},
                          Image::Type::Simple);
        img.fillMethod = Choice(x, ctx, "fillMethod",
                                {{"horizontal", Image::FillMethod::Horizontal}, {"vertical", Image::FillMethod::Vertical}},
                                Image::FillMethod::Horizontal);
        // One end of the fill axis is 0 and the other 1. The words are not checked against
        // fillMethod, so "left" and "bottom" are interchangeable, as are "right" and "top".
        img.fillOrigin = Choice(x, ctx, "fillOrigin", {{"left", 0}, {"bottom", 0}, {"right", 1}, {"top", 1}}, 0);
        img.fillAmount = Mathf::Clamp01(ctx.Float(x, "fillAmount", 1));
        img.preserveAspect = ctx.Bool(x, "preserveAspect", false);
        // Stays at the end so that the sprite, including a bordered copy, is already in place when
        // the size is taken from it.
        if (ctx.Bool(x, "nativeSize", false)) img.SetNativeSize();
    });
    Register<RawImage>("RawImage", [](RawImage& img, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"texture", "color", "raycastTarget", "uvRect"});
        GraphicAttrs(img, x, ctx);
        // The name goes through the sprite loader, but only the sprite's texture is kept. If the
        // name is empty or the image is missing, the current texture stays, whereas Image would
        // clear its sprite.
        if (auto s = SpriteAttr(x, ctx, "texture")) img.texture = s->texture;
        img.uvRect = RectAttr(x, ctx, "uvRect", img.uvRect);
    });
    Register<Text>("Text", [](Text& t, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"text", "size", "color", "align", "style", "richText", "wrap", "overflow", "lineSpacing",
                          "bestFit", "minSize", "maxSize", "raycastTarget"});
        GraphicAttrs(t, x, ctx);
        t.text = ctx.String(x, "text");
        t.fontSize = ctx.Int(x, "size", t.fontSize);
        // Zero and negative sizes fail the element instead of being clamped.
        if (t.fontSize.get() <= 0) ctx.Fail(x, "attribute size: must be above 0");
        t.alignment = Choice(x, ctx, "align", kAnchors, TextAnchor::UpperLeft);
        t.fontStyle = Choice(x, ctx, "style",
                             {{"normal", FontStyle::Normal}, {"bold", FontStyle::Bold}, {"italic", FontStyle::Italic},
                              {"bold-italic", FontStyle::BoldAndItalic}},
                             FontStyle::Normal);
        t.supportRichText = ctx.Bool(x, "richText", true);
        // A yes/no attribute mapped to a two-value mode: wrap="false" lets lines run past the
        // width. It is separate from "overflow", which governs only the vertical direction.
        t.horizontalOverflow = ctx.Bool(x, "wrap", true) ? Text::HorizontalWrapMode::Wrap : Text::HorizontalWrapMode::Overflow;
        t.verticalOverflow = Choice(x, ctx, "overflow",
                                    {{"truncate", Text::VerticalWrapMode::Truncate}, {"overflow", Text::VerticalWrapMode::Overflow}},
                                    Text::VerticalWrapMode::Truncate);
        t.lineSpacing = ctx.Float(x, "lineSpacing", 1);
        t.resizeTextForBestFit = ctx.Bool(x, "bestFit", false);
        t.resizeTextMinSize = ctx.Float(x, "minSize", t.resizeTextMinSize);
        t.resizeTextMaxSize = ctx.Float(x, "maxSize", t.resizeTextMaxSize);
    });
    Register<Mask>("Mask", [](Mask& m, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"showMaskGraphic"});
        m.showMaskGraphic = ctx.Bool(x, "showMaskGraphic", true);
    });
    // The empty list means the element takes no attributes; its presence alone adds the component.
    Register<RectMask2D>("RectMask2D", [](RectMask2D&, const Xml& x, LayoutContext& ctx) { ctx.AllowOnly(x, {}); });
    Register<Shadow>("Shadow", [](Shadow& s, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"color", "distance"});
        // Colour and distance fall back to the component's own values, so Shadow and Outline can
        // have different defaults although their readers are alike.
        s.effectColor = ColorAttr(x, ctx, "color", s.effectColor);
        s.effectDistance = ctx.Vec2(x, "distance", s.effectDistance);
    });
    Register<Outline>("Outline", [](Outline& s, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"color", "distance"});
        s.effectColor = ColorAttr(x, ctx, "color", s.effectColor);
        s.effectDistance = ctx.Vec2(x, "distance", s.effectDistance);
    });

    Register<Button>("Button", [](Button& b, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"interactable", "keyboardFocusable"});
        SelectableAttrs(b, x, ctx);
    });
    Register<Toggle>("Toggle", [](Toggle& t, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"interactable", "keyboardFocusable", "isOn", "graphic", "group"});
        SelectableAttrs(t, x, ctx);
        t.SetIsOnWithoutNotify(ctx.Bool(x, "isOn", false));
        // Related nodes are given as path text, and this reader looks nothing up itself. An absent
        // attribute leaves the existing path alone; the other controls treat their paths in the
        // same way.
        if (ctx.Has(x, "graphic")) t.SetGraphicPath(ctx.String(x, "graphic"));
        if (ctx.Has(x, "group")) t.SetGroupPath(ctx.String(x, "group"));
    });
    Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"allowSwitchOff"});
        g.allowSwitchOff = ctx.Bool(x, "allowSwitchOff", false);
    });
    Register<Slider>("Slider", [](Slider& s, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"interactable", "keyboardFocusable", "min", "max", "value", "wholeNumbers", "direction", "fill", "handle"});
        SelectableAttrs(s, x, ctx);
        s.minValue = ctx.Float(x, "min", 0);
        s.maxValue = ctx.Float(x, "max", 1);
        // Equal bounds are accepted. The default maximum takes part in the check, so min="2"
        // without a max fails, because 1 is below 2.
        if (s.maxValue < s.minValue) ctx.Fail(x, "attribute max: below min");
        s.wholeNumbers = ctx.Bool(x, "wholeNumbers", false);
        s.direction = Choice(x, ctx, "direction",
                             {{"leftToRight", Slider::Direction::LeftToRight}, {"rightToLeft", Slider::Direction::RightToLeft},
                              {"bottomToTop", Slider::Direction::BottomToTop}, {"topToBottom", Slider::Direction::TopToBottom}},
                             Slider::Direction::LeftToRight);
        if (ctx.Has(x, "fill")) s.SetFillPath(ctx.String(x, "fill"));
        if (ctx.Has(x, "handle")) s.SetHandlePath(ctx.String(x, "handle"));
        // Comes after the range and wholeNumbers so that the value is set on a slider already
        // configured. Without the attribute it starts at the minimum: min="5" max="10" gives 5.
        s.SetValueWithoutNotify(ctx.Float(x, "value", s.minValue));
    });
    Register<InputField>("InputField", [](InputField& f, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"interactable", "keyboardFocusable", "text", "characterLimit", "contentType", "lineType", "textComponent", "placeholder"});
        SelectableAttrs(f, x, ctx);
        // A negative limit becomes 0 rather than an error.
        f.characterLimit = std::max(0, ctx.Int(x, "characterLimit", 0));
        f.contentType = Choice(x, ctx, "contentType",
                               {{"standard", InputField::ContentType::Standard},
                                {"integerNumber", InputField::ContentType::IntegerNumber},
                                {"decimalNumber", InputField::ContentType::DecimalNumber},
                                {"alphanumeric", InputField::ContentType::Alphanumeric},
                                {"password", InputField::ContentType::Password},
                                {"pin", InputField::ContentType::Pin}},
                               InputField::ContentType::Standard);
        f.lineType = Choice(x, ctx, "lineType",
                            {{"singleLine", InputField::LineType::SingleLine},
                             {"multiLine", InputField::LineType::MultiLineNewline}},
                            InputField::LineType::SingleLine);
        if (ctx.Has(x, "textComponent")) f.SetTextComponentPath(ctx.String(x, "textComponent"));
        if (ctx.Has(x, "placeholder")) f.SetPlaceholderPath(ctx.String(x, "placeholder"));
        // The text is set last, once the limit, content type and line type that describe it are in
        // place. An absent attribute is still passed on, so it replaces earlier text on a reused
        // component.
        f.SetTextWithoutNotify(ctx.String(x, "text"));
    });
    Register<Dropdown>("Dropdown", [](Dropdown& d, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"interactable", "keyboardFocusable", "options", "value", "caption", "itemHeight", "maxListHeight"});
        SelectableAttrs(d, x, ctx);
        std::string opts = ctx.String(x, "options");
        // A reused component may already hold options, and the loop below only appends.
        d.options.clear();
        // Without this test an empty string would yield one option with an empty label instead of
        // none.
        if (!opts.empty()) {
            std::size_t start = 0;
            while (true) {
                std::size_t bar = opts.find('|', start);
                // Cuts from start up to the next bar, or to the end of the text if there is none.
                // For "Low|High" the bar is at 3, giving "Low"; start becomes 4, no further bar is
                // found, and "High" ends the loop. Empty pieces are kept: "A||B" makes three
                // options, the middle one blank.
                d.options.push_back({opts.substr(start, bar == std::string::npos ? std::string::npos : bar - start), nullptr});
                if (bar == std::string::npos) break;
                // After a trailing bar start equals the length of the text, which substr accepts
                // and answers with an empty string, so "A|" gives "A" and a blank option.
                start = bar + 1;
            }
        }
        if (ctx.Has(x, "caption")) d.SetCaptionTextPath(ctx.String(x, "caption"));
        d.itemHeight = ctx.Float(x, "itemHeight", 0);
        d.maxListHeight = ctx.Float(x, "maxListHeight", d.maxListHeight);
        // The selection is an index into the options, so it has to follow the list being filled.
        d.SetValueWithoutNotify(ctx.Int(x, "value", 0));
    });
    Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"content", "viewport", "horizontal", "vertical", "movement", "elasticity", "inertia",
                          "decelerationRate", "scrollSensitivity"});
        if (ctx.Has(x, "content")) s.SetContentPath(ctx.String(x, "content"));
        if (ctx.Has(x, "viewport")) s.SetViewportPath(ctx.String(x, "viewport"));
        s.horizontal = ctx.Bool(x, "horizontal", true);
        s.vertical = ctx.Bool(x, "vertical", true);
        s.movementType = Choice(x, ctx, "movement",
                                {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                                 {"elastic", ScrollRect::MovementType::Elastic},
                                 {"clamped", ScrollRect::MovementType::Clamped}},
                                ScrollRect::MovementType::Elastic);
        s.elasticity = ctx.Float(x, "elasticity", s.elasticity);
        s.inertia = ctx.Bool(x, "inertia", true);
        // Clamped to 0 to 1, while elasticity and scrollSensitivity are taken as written.
        s.decelerationRate = Mathf::Clamp01(ctx.Float(x, "decelerationRate", s.decelerationRate));
        s.scrollSensitivity = ctx.Float(x, "scrollSensitivity", s.scrollSensitivity);
    });

    // The small wrapper is needed because Register wants a function taking the exact component
    // type, and a pointer to ReadHV, which takes the base class, does not convert to that.
    Register<HorizontalLayoutGroup>("HorizontalLayoutGroup", [](HorizontalLayoutGroup& g, const Xml& x, LayoutContext& ctx) { ReadHV(g, x, ctx); });
    Register<VerticalLayoutGroup>("VerticalLayoutGroup", [](VerticalLayoutGroup& g, const Xml& x, LayoutContext& ctx) { ReadHV(g, x, ctx); });
    Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"padding", "cellSize", "spacing", "startCorner", "startAxis", "constraint", "constraintCount",
                          "childAlignment"});
        g.padding = PaddingAttr(x, ctx);
        g.cellSize = ctx.Vec2(x, "cellSize", g.cellSize);
        // Two numbers here, horizontal and vertical, where the row and column groups take a single
        // one.
        g.spacing = ctx.Vec2(x, "spacing", g.spacing);
        g.startCorner = Choice(x, ctx, "startCorner",
                               {{"upper-left", GridLayoutGroup::Corner::UpperLeft}, {"upper-right", GridLayoutGroup::Corner::UpperRight},
                                {"lower-left", GridLayoutGroup::Corner::LowerLeft}, {"lower-right", GridLayoutGroup::Corner::LowerRight}},
                               GridLayoutGroup::Corner::UpperLeft);
        g.startAxis = Choice(x, ctx, "startAxis",
                             {{"horizontal", GridLayoutGroup::Axis::Horizontal}, {"vertical", GridLayoutGroup::Axis::Vertical}},
                             GridLayoutGroup::Axis::Horizontal);
        g.constraint = Choice(x, ctx, "constraint",
                              {{"flexible", GridLayoutGroup::Constraint::Flexible},
                               {"fixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                               {"fixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}},
                              GridLayoutGroup::Constraint::Flexible);
        g.constraintCount = ctx.Int(x, "constraintCount", g.constraintCount);
        // Checked even when the constraint is flexible, so a count of 0 is refused in that mode
        // too.
        if (g.constraintCount < 1) ctx.Fail(x, "attribute constraintCount: must be 1 or more");
        g.childAlignment = Choice(x, ctx, "childAlignment", kAnchors, TextAnchor::UpperLeft);
    });
    Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& f, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"horizontalFit", "verticalFit"});
        // Keeps one list of modes for both axes, so width and height cannot drift apart in the
        // names they accept. The attribute name is passed through, so an error still points at the
        // right one.
        auto fit = [&](const char* attr) {
            return Choice(x, ctx, attr,
                          {{"unconstrained", ContentSizeFitter::FitMode::Unconstrained},
                           {"minSize", ContentSizeFitter::FitMode::MinSize},
                           {"preferredSize", ContentSizeFitter::FitMode::PreferredSize}},
                          ContentSizeFitter::FitMode::Unconstrained);
        };
        f.horizontalFit = fit("horizontalFit");
        f.verticalFit = fit("verticalFit");
    });
    Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const Xml& x, LayoutContext& ctx) {
        ctx.AllowOnly(x, {"ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
                          "flexibleHeight", "layoutPriority"});
        e.SetIgnoreLayout(ctx.Bool(x, "ignoreLayout", false));
        // The fallback of -1 keeps an absent attribute distinct from an explicit 0, which is a
        // real size. The same holds for the preferred and flexible values below.
        e.SetMinWidth(ctx.Float(x, "minWidth", -1));
        e.SetMinHeight(ctx.Float(x, "minHeight", -1));
        e.SetPreferredWidth(ctx.Float(x, "preferredWidth", -1));
        e.SetPreferredHeight(ctx.Float(x, "preferredHeight", -1));
        e.SetFlexibleWidth(ctx.Float(x, "flexibleWidth", -1));
        e.SetFlexibleHeight(ctx.Float(x, "flexibleHeight", -1));
        e.SetLayoutPriority(ctx.Int(x, "layoutPriority", 1));
    });
    return true;
}

}  // namespace engine
