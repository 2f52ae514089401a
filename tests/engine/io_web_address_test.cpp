/*
 * Checks that the length returned for a web scheme counts the colon and both slashes, and that
 * IsHttpAddress agrees with a non-zero length.
 */
#include "engine/io/web_address.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyHttpAndHttpsInAnyCaseCountAsWebAddresses) {
    struct Case {
        const char* address;
        std::size_t scheme;
    };
    const Case cases[] = {
        {"https://a.example/x", 8}, {"HTTP://a.example", 7}, {"hTtPs://", 8}, {"http:/a", 0},
        {"file:///etc/passwd", 0},  {"ftp://a", 0},          {" https://a", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::WebSchemeLength(c.address), c.scheme) << c.address;
        EXPECT_EQ(engine::IsHttpAddress(c.address), c.scheme != 0) << c.address;
    }
}

}  // namespace
