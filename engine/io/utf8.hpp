#pragma once

#include <string>
#include <string_view>

namespace engine {

// Strict UTF-8 check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);
// The text as it may be shown in a message: bytes that are not UTF-8 become \xNN, control and
// invisible characters (a byte-order mark, zero-width spaces, line separators) \u{XXXX}, so a
// message about a binary or odd file shows what is there and never writes raw bytes.
std::string PrintableText(std::string_view text);

}  // namespace engine
