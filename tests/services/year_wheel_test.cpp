/*
 * Checks the birth year wheel's labels, ages and wrap-around, and that its placeholder always has
 * a slot.
 */
#include <gtest/gtest.h>

#include "app/services/year_wheel.hpp"

namespace app {
namespace {

TEST(YearWheel, LabelsAndAgesAroundThePlaceholderAndAtBothEnds) {
    // 1900 to 2024 is 125 years, plus one placeholder makes 126 slots. The placeholder sits at
    // 2024 - 13 - 1900 = 111 and moves the later years up by one.
    YearWheel w(1900, 2024, 13);
    ASSERT_EQ(w.yearRange(), 126);
    ASSERT_EQ(w.initialIndex(), 111);
    struct Row {
        long long index;
        const char* label;
        // -1 marks the placeholder, which cannot be confirmed and so has no age to compare.
        int age;
    };
    for (const Row& r : {Row{111, "----", -1}, Row{110, "2010", 14}, Row{112, "2011", 12}, Row{0, "1900", 124},
                         Row{125, "2024", 0}, Row{-1, "2024", 0}, Row{126, "1900", 124}, Row{-127, "2024", 0},
                         Row{126LL * 1000 + 5, "1905", 119}}) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(w.Label(r.index), r.label);
        w.SetCurrentIndex(r.index);
        EXPECT_EQ(w.CanConfirm(), r.age >= 0);
        if (r.age >= 0) EXPECT_EQ(w.Age(), r.age);
    }
}

TEST(YearWheel, StepsWrapAroundTheWheel) {
    YearWheel w(1900, 2024, 13);
    w.SetCurrentIndex(0);
    w.StepBack();
    EXPECT_EQ(w.currentIndex(), 125);
    w.StepForward();
    EXPECT_EQ(w.currentIndex(), 0);
}

TEST(YearWheel, AClockBeforeTheWheelIsFlooredSoThePlaceholderStillFits) {
    for (int year : {1970, 1900, 1800, 0}) {
        SCOPED_TRACE(year);
        YearWheel w(1900, year, 13);
        // The floor is 1900 + 13 = 1913, where the placeholder lands exactly on index 0.
        EXPECT_GE(w.endYear(), 1913);
        EXPECT_GE(w.initialIndex(), 0);
        EXPECT_LT(w.initialIndex(), w.yearRange());
        EXPECT_EQ(w.Label(w.initialIndex()), "----");
    }
}

}  // namespace
}  // namespace app
