#pragma once

#include <string>
#include <string_view>

namespace app {

// A link the app may hand to the desktop's opener: an http or https address with a host, no
// spaces or control characters, at most 2048 bytes. Anything else (file:, javascript:, a bare
// path, an option-looking "-x") is refused, so data the app shows can never start a program.
bool IsWebLink(std::string_view url);

// Hands `url` to the device library when IsWebLink accepts it; otherwise logs a warning and
// opens nothing. False when refused or when the device could not open it.
bool OpenWebLink(const std::string& url);

}  // namespace app
