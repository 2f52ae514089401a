#pragma once

#include <string>

namespace app {

// The birth-year wheel's rules, without any view. Indices run 0..yearRange-1 around the wheel:
// index v shows the year startYear + v, except at initialIndex, the placeholder "----" that sits
// between the last year under the age and the first year over it; years after it are shifted by one.
class YearWheel {
public:
    static constexpr const char* kPlaceholder = "----";

    // `endYear` is this year. A clock set before the wheel could hold a full age range is
    // floored, so the wheel always has the placeholder and at least `initialAge` years.
    YearWheel(int startYear, int endYear, int initialAge);

    int startYear() const { return startYear_; }
    int endYear() const { return endYear_; }
    int yearRange() const { return yearRange_; }
    int initialIndex() const { return initialIndex_; }
    int currentIndex() const { return currentIndex_; }

    // Any index, negative or past the end, wraps around the wheel (a true modulo).
    int Wrap(long long index) const;
    std::string Label(long long index) const;
    // Only a real year can be confirmed.
    bool CanConfirm() const { return currentIndex_ != initialIndex_; }
    // The age the current row stands for; never below 0 (a birth year of this year).
    int Age() const;

    void StepBack() { currentIndex_ = Wrap(static_cast<long long>(currentIndex_) - 1); }
    void StepForward() { currentIndex_ = Wrap(static_cast<long long>(currentIndex_) + 1); }
    void SetCurrentIndex(long long index) { currentIndex_ = Wrap(index); }

private:
    int startYear_;
    int endYear_;
    int yearRange_;
    int initialIndex_;
    int currentIndex_;
};

}  // namespace app
