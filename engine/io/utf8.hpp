#pragma once

#include <string>
#include <string_view>

namespace engine {

// The one UTF-8 decoder of the program; every reader of text goes through it. Strict: no
// overlong forms, no surrogates, nothing above U+10FFFF.

// Decodes the code point at byte `i` and moves `i` past it. An invalid sequence gives U+FFFD and
// moves on one byte, as ToValidUtf8 replaces it; `valid` (when given) says which it was.
char32_t DecodeUtf8At(std::string_view text, std::size_t& i, bool* valid = nullptr);
// Every code point of the text, each invalid sequence as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Appends the code point as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);
// The text as it may be shown in a message: bytes that are not UTF-8 become \xNN, control and
// invisible characters (a byte-order mark, zero-width spaces, line separators) \u{XXXX}, so a
// message about a binary or odd file shows what is there and never writes raw bytes.
std::string PrintableText(std::string_view text);

}  // namespace engine
