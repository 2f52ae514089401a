/*
 * Checks the small numeric helpers, the transform matrix and the logger. The numeric tests compare
 * single calls with known results, and the matrix test maps a point there and back. The log test
 * captures lines in memory and changes the global level, which it must restore.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

TEST(Mathf, RoundToIntGoesHalfToEven) {
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Values off the tie, such as
    // 2.6, round to the nearest integer.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2},
                                           {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {7.0f, 7}};
    for (auto [v, want] : cases) EXPECT_EQ(Mathf::RoundToInt(v), want) << v;
}

TEST(Mathf, ClampLerpApproximately) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 0.3f, 2.0f), 0.3f) << "factor clamped to 1";
    EXPECT_FLOAT_EQ(Mathf::Lerp(1.0f, 0.3f, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.7f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
}

TEST(Matrix, InverseUndoesTrs) {
    auto m = engine::Matrix4x4::TRS({3, -2, 5}, {0, 0, 30}, {2, 0.5f, 1});
    Vector3 p{1.5f, -4, 2};
    Vector3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
    EXPECT_NEAR(back.z, p.z, 1e-4f);
}

TEST(Log, FormatsPlaceholdersAndHonoursLevel) {
    // Doubled braces come out as single ones, and the next check shows a surplus argument being
    // dropped.
    EXPECT_EQ(engine::Log::Format("a {} b {} {{x}}", {"1", "2"}), "a 1 b 2 {x}");
    EXPECT_EQ(engine::Log::Format("n={}", {"1", "extra"}), "n=1 extra");
    engine::ScopedLogCapture log;
    engine::Log::Info("cells {} of {}, done {}", 3, 10, true);
    engine::Log::SetLevel(engine::LogLevel::Warn);
    engine::Log::Info("hidden");
    // Restored before ASSERT_EQ, which returns from the test on failure and would otherwise leave
    // Warn set for later tests.
    engine::Log::SetLevel(engine::LogLevel::Info);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "cells 3 of 10, done true");
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
}
