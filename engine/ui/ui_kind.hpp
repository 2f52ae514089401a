#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace engine {

class Graphic;
class RectTransform;
class CanvasGroup;
class ILayoutElement;
class ILayoutController;
class LayoutElement;

// What an interface walk needs to know about a component, looked up by its dynamic type once and
// then answered from a table: the walks over every node each frame would otherwise spend most of
// their time in dynamic_cast.
struct UiKind {
    enum : std::uint16_t {
        Rect = 1 << 0,
        Graphic = 1 << 1,
        CanvasGroup = 1 << 2,
        Mask = 1 << 3,        // Mask or RectMask2D
        ShowsMask = 1 << 4,   // Mask (whose graphic may be hidden), not RectMask2D
        LayoutElement = 1 << 5,   // implements ILayoutElement
        LayoutController = 1 << 6,
        LayoutElementComponent = 1 << 7,  // the LayoutElement component itself
        Shadow = 1 << 8,
        Outline = 1 << 9,
        ImageGraphic = 1 << 10,
        RawImageGraphic = 1 << 11,
        TextGraphic = 1 << 12,
        DrawnWhole = 1 << 13,
    };
    static std::uint16_t Of(const Component& c);

    // Casts for components of the matching kind (null otherwise).
    static engine::Graphic* AsGraphic(Component* c);
    static const engine::RectTransform* AsRect(const Component* c);
    static const engine::CanvasGroup* AsCanvasGroup(const Component* c);
    static ILayoutElement* AsLayoutElement(Component* c);
    static ILayoutController* AsLayoutController(Component* c);
};

}  // namespace engine
