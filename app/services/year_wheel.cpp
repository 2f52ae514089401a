/*
 * Maps wheel indices to year labels and ages, with one extra index for the placeholder.
 */
#include "app/services/year_wheel.hpp"

#include <algorithm>

namespace app {

// The range is the count of years plus one for the placeholder. For 1900, 2024 and age 13 it is
// 126 and the placeholder sits at 111: index 110 shows 2010 and index 112 shows 2011.
YearWheel::YearWheel(int startYear, int endYear, int initialAge) : startYear_(startYear) {
    initialAge = std::max(initialAge, 0);
    endYear_ = std::max(endYear, startYear + initialAge);
    yearRange_ = endYear_ - startYear_ + 2;
    initialIndex_ = yearRange_ - initialAge - 2;
    currentIndex_ = initialIndex_;
}

int YearWheel::Wrap(long long index) const {
    const long long r = yearRange_;
    // In C++ -1 % 126 is -1; adding the range and taking the remainder again gives 125.
    return static_cast<int>(((index % r) + r) % r);
}

std::string YearWheel::Label(long long index) const {
    const int v = Wrap(index);
    if (v == initialIndex_) return kPlaceholder;
    return std::to_string(startYear_ + v - (v > initialIndex_ ? 1 : 0));
}

int YearWheel::Age() const { return std::max(endYear_ - currentIndex_ - startYear_, 0); }

}  // namespace app
