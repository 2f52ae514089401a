#pragma once

#include <memory>

#include "app/services/device_library.hpp"

namespace app {

// Holds the one device library of the run.
class MiscellaneousHelper {
public:
    // Null goes back to the do-nothing library.
    static void Install(std::shared_ptr<DeviceLibrary> library) { Slot() = std::move(library); }
    static DeviceLibrary& Library() {
        static DeviceLibrary none;
        return Slot() ? *Slot() : none;
    }

private:
    static std::shared_ptr<DeviceLibrary>& Slot() {
        static std::shared_ptr<DeviceLibrary> library;
        return library;
    }
};

}  // namespace app
