/*
 * Fades a node's child graphics in turn, on unscaled time, so a time scale of zero does not stop
 * them.
 */
#include "app/services/busy_indicator.hpp"

#include <cmath>

#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"

namespace app {

void BusyIndicator::Update() {
    if (!node() || period <= 0) return;
    t_ = std::fmod(t_ + engine::Time::unscaledDeltaTime, period);
    const int n = node()->childCount();
    for (int i = 0; i < n; ++i) {
        auto* g = node()->GetChild(i)->GetComponent<engine::Graphic>();
        if (!g) continue;
        // Each dot peaks in its own share of the period.
        const float phase = t_ / period * static_cast<float>(n) - static_cast<float>(i);
        // Distance around the ring: with 3 dots, period 0.9 and t_ 0.75, dot 0 has phase 2.5,
        // distance 0.5 and alpha 0.675.
        const float d = std::fabs(std::remainder(phase, static_cast<float>(n)));
        g->color.a = 0.35f + 0.65f * std::fmax(0.0f, 1.0f - d);
    }
}

}  // namespace app
