#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app::backup {

// Where the sync password is kept: the desktop's secret service, never the settings file or a
// log. Calls may wait on the service; callers make them off the interface thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Keeps `password` for the address and user; false with the reason when it cannot.
    virtual bool Store(std::string_view address, std::string_view user, std::string_view password, std::string* why) = 0;
    // The password kept for the address and user; nothing when none is kept or there is no service.
    virtual std::optional<std::string> Lookup(std::string_view address, std::string_view user, std::string* why) = 0;
    virtual void Forget(std::string_view address, std::string_view user) = 0;
};

}  // namespace app::backup
