/*
 * Checks the form of a web address and passes on to the device only those that fit.
 */
#include "app/services/web_link.hpp"

#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/log.hpp"
#include "engine/io/web_address.hpp"

namespace app {

bool IsWebLink(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    const std::size_t rest = engine::WebSchemeLength(url);
    if (rest == 0) return false;
    // Unsigned, because where plain char is signed the bytes of non-ASCII text would be negative
    // and fail the test below.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view tail = url.substr(rest);
    // The host ends at the first of these marks, or with the string when there is none. So "b/a@c"
    // passes, its @ being in the path, while "a@b/c" is refused.
    std::size_t hostEnd = tail.find_first_of("/?#");
    std::string_view host = tail.substr(0, hostEnd);
    // A user part ("a@b") could make the shown host differ from the one opened.
    if (host.empty() || host.find('@') != std::string_view::npos || host.front() == '.' || host.front() == ':')
        return false;
    return true;
}

bool OpenWebLink(const std::string& url) {
    if (!IsWebLink(url)) {
        engine::Log::Warn("not opening \"{}\": only http and https addresses are opened", url);
        return false;
    }
    return MiscellaneousHelper::Library().OpenUrl(url);
}

}  // namespace app
