#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Length of a leading "http://" or "https://", in any case as URL schemes allow; 0 when the
// address starts with neither. The one check for "this is a web address" that the web request,
// the remote values and the link opener share.
std::size_t WebSchemeLength(std::string_view address);
inline bool IsHttpAddress(std::string_view address) { return WebSchemeLength(address) != 0; }

}  // namespace engine
