/*
 * Checks, decodes, encodes, repairs and prints text that may not be valid UTF-8. SequenceLength
 * alone judges the bytes at a position, so the decoder, the check, the repair and the printer
 * agree on what is invalid. The loops over text step past a whole valid sequence or one bad byte,
 * so they reach the end on any input. Nothing is kept between calls.
 */
#include "engine/io/utf8.hpp"

#include <cstdint>

namespace engine {

namespace {

// Length of the valid sequence starting at `i`, or 0 when it is invalid.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t c = at(i);
    if (c < 0x80) return 1;
    std::size_t n;
    // Bounds for the second byte only. Four lead bytes narrow them: E0 80 80 would be overlong, ED
    // A0 80 a surrogate, F0 80 80 80 overlong, and F4 90 80 80 lies above U+10FFFF.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        // Stray continuation bytes land here, as do C0 and C1, which could only start overlong
        // forms.
        return 0;
    }
    // Must come before the later bytes are read; a sequence cut off by the end of the text is
    // invalid.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    }
    return n;
}

}  // namespace

// `i` must be below text.size(), since the first byte is read without a check.
char32_t DecodeUtf8At(std::string_view text, std::size_t& i, bool* valid) {
    const std::size_t n = SequenceLength(text, i);
    if (valid) *valid = n != 0;
    if (n == 0) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = static_cast<std::uint8_t>(text[i]);
    if (n > 1) {
        // Strips the length marker from the lead byte: the mask is 1F, 0F or 07 for two, three or
        // four bytes. For E2 82 AC, E2 leaves 2, then 82 gives 0x82 and AC gives 0x20AC.
        cp &= 0xFFu >> (n + 1);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    }
    i += n;
    return cp;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out += DecodeUtf8At(text, i);
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ToValidUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    // A replacement takes three bytes for one, so the result can outgrow the input; the spare 8
    // bytes cover four of them.
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        // The flag tells a bad byte from a real U+FFFD in the text, as both decode to the same
        // value.
        bool valid = true;
        const std::uint32_t cp = DecodeUtf8At(text, i, &valid);
        if (!valid) {
            const auto b = static_cast<std::uint8_t>(text[at]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            continue;
        }
        const bool invisible = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) ||
                               (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) || cp == 0xFEFF;
        if (invisible) {
            char buf[16];
            int len = 0;
            std::uint32_t v = cp;
            do {
                buf[len++] = kHex[v & 15];
                v >>= 4;
            } while (v);
            while (len < 4) buf[len++] = '0';
            out += "\\u{";
            while (len) out += buf[--len];
            out += '}';
        } else {
            out.append(text.substr(at, i - at));
        }
    }
    return out;
}

}  // namespace engine
