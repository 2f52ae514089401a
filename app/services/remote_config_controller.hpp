#pragma once

#include <string_view>

namespace app {

// The readers of the remote values. Until the service has its defaults in this run (and for
// the whole run of a user under the age limit) each returns its local default; a value the
// service lacks or holds as another kind reads as the default too.
class RemoteConfigController {
public:
    bool ForceUpdate() const;
    bool BackgroundMusic() const;
    bool ShowTutorial() const;
    bool ShowIntro() const;

private:
    static bool ReadBool(std::string_view key, bool localDefault);
};

}  // namespace app
