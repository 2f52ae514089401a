#pragma once

#include "app/backup/secret_store.hpp"

namespace platform {

// The sync password in the desktop's secret service (GNOME Keyring, KWallet and others that
// speak the Secret Service interface) through libsecret.
class LibsecretStore : public app::backup::SecretStore {
public:
    bool Store(std::string_view address, std::string_view user, std::string_view password, std::string* why) override;
    std::optional<std::string> Lookup(std::string_view address, std::string_view user, std::string* why) override;
    void Forget(std::string_view address, std::string_view user) override;
};

}  // namespace platform
