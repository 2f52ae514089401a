/*
 * Measures a leading http or https scheme, ignoring ASCII case, so callers can both recognize a
 * web address and skip its scheme.
 */
#include "engine/io/web_address.hpp"

namespace engine {

namespace {

// Only `s` is folded, so the prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
    if (s.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerPrefix[i]) return false;
    }
    return true;
}

}  // namespace

std::size_t WebSchemeLength(std::string_view address) {
    if (StartsWithNoCase(address, "https://")) return 8;
    if (StartsWithNoCase(address, "http://")) return 7;
    return 0;
}

}  // namespace engine
