#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Where a text may go onto a new line, by the Unicode line-breaking rules (ICU's line break
// iterator: after spaces, between ideographs, between Thai words by dictionary), and where its
// grapheme clusters (a letter with its marks, an emoji sequence) start. Both are flags per byte
// of the UTF-8 text, 1 where a break or a cluster begins before that byte; offset 0 is never a
// break. Invalid text gives no line breaks and a cluster at every byte.
void FindLineBreaks(std::string_view utf8, std::vector<std::uint8_t>& breakBefore, std::vector<std::uint8_t>& clusterStart);

}  // namespace engine
