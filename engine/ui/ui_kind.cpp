/*
 * Finds out which interface roles a component's class plays and remembers the answer per class, so
 * tree walks can test a bit instead of repeating dynamic casts. Of looks the class up in a table
 * and calls Classify on a miss; the As functions use those bits to pick a cheap cast.
 */
#include "engine/ui/ui_kind.hpp"

#include <typeinfo>
#include <cstddef>

#include "engine/ui/canvas.hpp"
#include "engine/ui/drawn_whole.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/mask.hpp"

namespace engine {

namespace {
// The result depends only on the object's class, which is why one instance can answer for all
// others of that class.
std::uint16_t Classify(const Component& c) {
    std::uint16_t k = 0;
    if (dynamic_cast<const RectTransform*>(&c)) k |= UiKind::Rect;
    if (dynamic_cast<const engine::Graphic*>(&c)) k |= UiKind::Graphic;
    if (dynamic_cast<const engine::CanvasGroup*>(&c)) k |= UiKind::CanvasGroup;
    // Mask sets both bits and RectMask2D only the first, so code that tells them apart must test
    // ShowsMask first.
    if (dynamic_cast<const engine::Mask*>(&c)) k |= UiKind::Mask | UiKind::ShowsMask;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= UiKind::Mask;
    if (dynamic_cast<const ILayoutElement*>(&c)) k |= UiKind::LayoutElement;
    if (dynamic_cast<const ILayoutController*>(&c)) k |= UiKind::LayoutController;
    if (dynamic_cast<const engine::LayoutElement*>(&c)) k |= UiKind::LayoutElementComponent;
    if (dynamic_cast<const engine::Shadow*>(&c)) k |= UiKind::Shadow;
    if (dynamic_cast<const engine::Outline*>(&c)) k |= UiKind::Outline;
    if (dynamic_cast<const engine::Image*>(&c)) k |= UiKind::ImageGraphic;
    if (dynamic_cast<const engine::RawImage*>(&c)) k |= UiKind::RawImageGraphic;
    if (dynamic_cast<const engine::Text*>(&c)) k |= UiKind::TextGraphic;
    if (dynamic_cast<const engine::DrawnWhole*>(&c)) k |= UiKind::DrawnWhole;
    return k;
}
}  // namespace

std::uint16_t UiKind::Of(const Component& c) {
    // An open-addressed table keyed by the type's info object (interface thread only). A type
    // seen through two info objects is simply classified twice; a full table classifies each time.
    struct Slot {
        const std::type_info* type;
        std::uint16_t kind;
    };
    constexpr std::size_t kSize = 512;
    // A null type marks a free slot. Entries are never removed, so a probe may stop at the first
    // free one.
    static Slot table[kSize] = {};
    const std::type_info* t = &typeid(c);
    // The mask works as a modulo because kSize is a power of two. Addresses 0x1230 and 0x5230 both
    // give slot 291, so the second class to arrive tries 292 next.
    std::size_t h = (reinterpret_cast<std::uintptr_t>(t) >> 4) & (kSize - 1);
    for (std::size_t probe = 0; probe < kSize; ++probe, h = (h + 1) & (kSize - 1)) {
        if (table[h].type == t) return table[h].kind;
        if (!table[h].type) {
            table[h] = {t, Classify(c)};
            return table[h].kind;
        }
    }
    return Classify(c);
}

// Null or a component of another kind gives null. The bit proves the class, so a static cast is
// enough; `Graphic` alone names the bit here, `engine::Graphic` the type.
engine::Graphic* UiKind::AsGraphic(Component* c) {
    return c && (Of(*c) & Graphic) ? static_cast<engine::Graphic*>(c) : nullptr;
}

const RectTransform* UiKind::AsRect(const Component* c) {
    return c && (Of(*c) & Rect) ? static_cast<const RectTransform*>(c) : nullptr;
}

const engine::CanvasGroup* UiKind::AsCanvasGroup(const Component* c) {
    return c && (Of(*c) & CanvasGroup) ? static_cast<const engine::CanvasGroup*>(c) : nullptr;
}

ILayoutElement* UiKind::AsLayoutElement(Component* c) {
    if (!c) return nullptr;
    std::uint16_t k = Of(*c);
    if (!(k & LayoutElement)) return nullptr;
    // The common kinds reach their interface without a search; anything else the app adds does.
    if (k & Graphic) return static_cast<engine::Graphic*>(c);
    if (k & LayoutElementComponent) return static_cast<engine::LayoutElement*>(c);
    // Component has no static path to the interface, so a class outside the two kinds above needs
    // the run-time cast.
    return dynamic_cast<ILayoutElement*>(c);
}

// The bit test spares components that control no layout the dynamic cast.
ILayoutController* UiKind::AsLayoutController(Component* c) {
    if (!c || !(Of(*c) & LayoutController)) return nullptr;
    return dynamic_cast<ILayoutController*>(c);
}

}  // namespace engine
