#pragma once

#include <algorithm>

namespace engine {

// The source pixels [lo, hi) that target pixel i covers when `source` pixels are box-averaged
// down to `target`; never empty, so scaling up repeats pixels.
struct BoxSpan {
    int lo = 0;
    int hi = 0;
};
inline BoxSpan BoxSpanOf(int i, int source, int target) {
    const int lo = static_cast<int>(static_cast<long long>(i) * source / target);
    const int hi = std::max(lo + 1, static_cast<int>(static_cast<long long>(i + 1) * source / target));
    return {lo, hi};
}

}  // namespace engine
