/*
 * Pins how the UTF-8 helpers treat good and broken bytes. A table decodes whole strings and
 * compares their re-encoding with ToValidUtf8. Two shorter tests step through a string by index
 * and check the printable form.
 */
#include "engine/io/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodingIsStrictAndReplacesEachBrokenByteOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // In the cut-short case E2 promises three bytes but x follows 82, so E2 and 82 give one U+FFFD
    // each and x survives. The last literal is split because b is a hex digit and would join the
    // escape before it.
    const Case cases[] = {
        {"one to four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xA8", U"a\u00E9\u20AC\U0001F3A8"},
        {"overlong", "\xC0\x80", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short, then text", "\xE2\x82x", U"\uFFFD\uFFFDx"},
        {"stray continuation", "\x80" "b", U"\uFFFDb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.decoded) << c.name;
        // Whatever was decoded, encoded again, is what ToValidUtf8 makes of the bytes.
        std::string again;
        for (char32_t cp : engine::DecodeUtf8(c.bytes)) engine::AppendUtf8(again, cp);
        EXPECT_EQ(again, engine::ToValidUtf8(c.bytes)) << c.name;
    }
}

TEST(Utf8, DecodingOneAtATimeSaysWhetherTheSequenceWasValid) {
    const std::string s = "\xE2\x82\xAC\xFF";
    std::size_t i = 0;
    bool valid = false;
    EXPECT_EQ(engine::DecodeUtf8At(s, i, &valid), U'\u20AC');
    EXPECT_TRUE(valid);
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(engine::DecodeUtf8At(s, i, &valid), U'\uFFFD');
    EXPECT_FALSE(valid);
    EXPECT_EQ(i, 4u);
}

TEST(Utf8, PrintableTextShowsBrokenBytesAndInvisibleCharacters) {
    // FF starts no valid sequence and shows as a byte, while EF BB BF decodes to U+FEFF and shows
    // as a code point.
    EXPECT_EQ(engine::PrintableText("ok \xC3\xA9\xFF\xEF\xBB\xBFz\n"), "ok \xC3\xA9\\xFF\\u{FEFF}z\\u{000A}");
}

}  // namespace
