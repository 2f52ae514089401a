#include "engine/core/warm_storage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(WarmStorage, ReservedRoomKeepsTheElementsAndLaterGrowthUpToItStaysInPlace) {
    // Small and past a huge page: both go through the same path.
    for (std::size_t n : {std::size_t{100}, std::size_t{3} << 20}) {
        std::vector<std::uint16_t> v{7, 8, 9};
        engine::ReserveWarm(v, n);
        ASSERT_GE(v.capacity(), n);
        EXPECT_EQ(v, (std::vector<std::uint16_t>{7, 8, 9}));
        const auto* data = v.data();
        v.resize(n);
        EXPECT_EQ(v.data(), data) << n;
        EXPECT_EQ(v[2], 9);
        EXPECT_EQ(v[n - 1], 0);

        // Asking for less than is there changes nothing.
        engine::ReserveWarm(v, 10);
        EXPECT_EQ(v.data(), data);
        EXPECT_EQ(v.size(), n);
    }
}

}  // namespace
