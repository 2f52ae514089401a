/*
 * Marks, byte by byte, where a UTF-8 text may wrap and where its grapheme clusters start.
 * FindLineBreaks clears both flag arrays, opens the text as a UText and lets Mark walk it with
 * each of the thread's two ICU iterators. ICU reports boundaries of such a text as byte offsets,
 * so they index the flags directly.
 */
#include "engine/ui/line_breaks.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace engine {

namespace {

// Making an iterator loads ICU's rules and dictionaries; each thread keeps one of each kind.
struct Iterators {
    std::unique_ptr<icu::BreakIterator> line, cluster;
    Iterators() {
        UErrorCode status = U_ZERO_ERROR;
        line.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) line.reset();
        status = U_ZERO_ERROR;
        cluster.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) cluster.reset();
    }
};

bool Mark(icu::BreakIterator* it, UText* text, std::vector<std::uint8_t>& flags) {
    if (!it) return false;
    UErrorCode status = U_ZERO_ERROR;
    it->setText(text, status);
    if (U_FAILURE(status)) return false;
    // ICU also reports 0 and the end of the text; both are skipped. "a b" has line boundaries 0, 2
    // and 3, giving flags 0, 0, 1.
    for (int32_t at = it->first(); at != icu::BreakIterator::DONE; at = it->next())
        if (at > 0 && static_cast<std::size_t>(at) < flags.size()) flags[static_cast<std::size_t>(at)] = 1;
    return true;
}

}  // namespace

void FindLineBreaks(std::string_view utf8, std::vector<std::uint8_t>& breakBefore, std::vector<std::uint8_t>& clusterStart) {
    breakBefore.assign(utf8.size(), 0);
    clusterStart.assign(utf8.size(), 0);
    if (!clusterStart.empty()) clusterStart[0] = 1;
    thread_local Iterators its;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    const bool ok = U_SUCCESS(status) && Mark(its.line.get(), text, breakBefore) && Mark(its.cluster.get(), text, clusterStart);
    utext_close(text);
    // The line pass may have written flags before the cluster pass failed, so both arrays are
    // refilled.
    if (!ok) {
        breakBefore.assign(utf8.size(), 0);
        clusterStart.assign(utf8.size(), 1);
    }
}

}  // namespace engine
