#pragma once

#include <memory>
#include <string>

#include "app/services/consent_library.hpp"

namespace app {

// The app's side of the consent library: the calls by name, and the one library of the run.
class GDPRBridge {
public:
    struct TestMode {
        bool testModeActive = false;
        std::string testDeviceHasId;
    };

    // Null goes back to none: the consent step then behaves as in development, showing the
    // app's own form after a short wait.
    static void Install(std::shared_ptr<ConsentLibrary> library) { Slot() = std::move(library); }
    static bool hasLibrary() { return Slot() != nullptr; }

    static void setTesModeForGdpr(const TestMode& mode) {
        if (Slot()) Slot()->setTesModeForGdpr(mode.testModeActive, mode.testDeviceHasId);
    }
    static void setNewKillSwitchLink(const std::string& link) {
        if (Slot()) Slot()->setNewKillSwitchLink(link);
    }
    static void RequestGDPRStatus(bool userIsUnderAge, ConsentLibrary::Callbacks callbacks) {
        if (Slot()) Slot()->RequestGDPRStatus(userIsUnderAge, std::move(callbacks));
    }

private:
    static std::shared_ptr<ConsentLibrary>& Slot() {
        static std::shared_ptr<ConsentLibrary> library;
        return library;
    }
};

}  // namespace app
