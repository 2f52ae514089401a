#include "app/services/web_link.hpp"

#include <cctype>

#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/log.hpp"

namespace app {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string_view tail = url.substr(rest);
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
