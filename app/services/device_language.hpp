#pragma once

#include <string>
#include <string_view>

namespace app {

// The interface language for a device language's two-letter code ("pt" -> "PORTUGUESE"). Codes
// without a language of their own, and "", give "ENGLISH". Case is ignored.
std::string LanguageForDeviceCode(std::string_view twoLetterCode);

// The two-letter code of a locale string from the environment ("de_DE.UTF-8", "pt-BR", "sr@latin",
// a LANGUAGE list such as "fr:de"): the first entry's language part, lower-cased; "" for "C",
// "POSIX" or anything that does not start with two or three letters.
std::string TwoLetterCodeOfLocale(std::string_view locale);

}  // namespace app
