#include "platform/desktop/desktop_device_library.hpp"

#include "engine/core/log.hpp"

namespace platform {

void DesktopDeviceLibrary::Vibrate() {
    ++vibrations_;
    engine::Log::Info("vibrate");
}

}  // namespace platform
