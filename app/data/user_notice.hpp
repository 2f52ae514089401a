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
    // The overlay installs itself here, and clears itself (nullptr) when it goes.
    static void SetShower(Shower shower);
};

}  // namespace app
