#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/data/point.hpp"

namespace app {

// The board's region fill over a w x h grid in cell order (index = x * h + y). From the start it
// sweeps the start row rightwards, then leftwards from the cell left of the start, then every
// queued row the same way, in queue order; each colored cell queues the cell above and then the
// cell below when they qualify and are not visited yet. `qualifies(x, y)` says whether a cell
// belongs to the region, `color(x, y)` colors it; `color` returning false stops the fill.
//
// `visited` and `queue` are the caller's, so their storage is reused from fill to fill.
template <class Qualifies, class Color>
void ScanlineFill(int w, int h, int startX, int startY, std::vector<std::uint8_t>& visited,
                  std::vector<Point>& queue, Qualifies&& qualifies, Color&& color) {
    if (startX < 0 || startY < 0 || startX >= w || startY >= h) return;
    const auto index = [h](int x, int y) {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y);
    };
    visited.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    queue.clear();
    // At most two points per colored cell, plus the start: the queue never grows mid-fill.
    queue.reserve(2 * visited.size() + 1);
    bool stopped = false;
    // False ends the sweep.
    const auto visit = [&](int x, int py) {
        if (visited[index(x, py)] || !qualifies(x, py)) return false;
        if (!color(x, py)) {
            stopped = true;
            return false;
        }
        visited[index(x, py)] = 1;
        if (py + 1 < h && !visited[index(x, py + 1)] && qualifies(x, py + 1)) queue.emplace_back(x, py + 1);
        if (py - 1 >= 0 && !visited[index(x, py - 1)] && qualifies(x, py - 1)) queue.emplace_back(x, py - 1);
        return true;
    };
    queue.emplace_back(startX, startY);
    for (std::size_t head = 0; head < queue.size() && !stopped; ++head) {
        const Point p = queue[head];
        for (int x = p.x; x < w && visit(x, p.y); ++x) {
        }
        for (int x = p.x - 1; !stopped && x >= 0 && visit(x, p.y); --x) {
        }
    }
}

}  // namespace app
