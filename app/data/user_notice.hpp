#pragma once

#include <functional>
#include <string>

namespace app {

// The one way the app tells the user that something went wrong with their work (a save that
// failed). It always logs; when an overlay that shows short messages is installed, the text
// also goes there.
class UserNotice {
public:
    using Shower = std::function<void(const std::string& text)>;

    static void Tell(const std::string& text);
    // For what is found before the overlay exists (a file at start-up that could not be read):
    // told at once when the overlay is there, else when it is installed. The text is made when
    // it is shown, so it comes in the interface language of that moment. The latest one waits.
    static void TellWhenShown(std::function<std::string()> text);
    // The overlay installs itself here, and clears itself (nullptr) when it goes.
    static void SetShower(Shower shower);

    // The interface's text of that number in the current language, or `fallback` when there is
    // none: the interface installs its text tables here, so this layer needs nothing above it.
    using Texts = std::function<std::string(int number)>;
    static std::string Text(int number, const char* fallback);
    static void SetTexts(Texts texts);
};

}  // namespace app
