/*
 * Reads and writes a node's color by testing its components for Tintable and Graphic. Reading
 * stops at the first match, while writing goes through them all.
 */
#include "engine/anim/tint_access.hpp"

#include "engine/core/node.hpp"
#include "engine/render/tintable.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

Color NodeTint(const Node& n) {
    for (const auto& c : n.components()) {
        if (auto* t = dynamic_cast<const Tintable*>(c.get())) return t->tint();
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) return g->color;
    }
    return Color::white();
}

void SetNodeTintChannel(Node& n, int channel, float v) {
    // The channel is an offset from r, so other values are ignored.
    if (channel < 0 || channel > 3) return;
    for (const auto& c : n.components()) {
        if (auto* t = dynamic_cast<Tintable*>(c.get())) {
            Color col = t->tint();
            (&col.r)[channel] = v;
            // The other three channels are written back unchanged.
            t->SetTint(col);
        } else if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            (&g->color.r)[channel] = v;
        }
    }
}

}  // namespace engine
