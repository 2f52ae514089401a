#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// Knows which of the supported share apps are installed, so the share screen offers only those.
// Kept for the whole run. One instance, in `shareHelper`.
class ShareHelper : public engine::BehaviourT<ShareHelper>, public engine::InstanceSlot<ShareHelper> {
public:
    static constexpr engine::Instance<ShareHelper> shareHelper{};

    enum class ExternalShareAppIdentifier { FACEBOOK = 0, TWITTER = 1, INSTAGRAM = 2 };
    struct externalShareApp {
        ExternalShareAppIdentifier externalAppIdentifier = ExternalShareAppIdentifier::FACEBOOK;
        std::string appName;
        std::string shareOptionImage;  // resource name of its offer's icon
        std::string packageName;
        bool appIsInstaled = false;
        bool appCanBeUsedForImageShare = true;
    };

    // Configured.
    std::vector<externalShareApp> externalShareApps = DefaultApps();
    std::vector<ExternalShareAppIdentifier> Standard_Setup = {ExternalShareAppIdentifier::INSTAGRAM, ExternalShareAppIdentifier::FACEBOOK,
                                                              ExternalShareAppIdentifier::TWITTER};
    // Rebuilt at every check.
    static inline std::map<ExternalShareAppIdentifier, externalShareApp> externalShareAppsDictionary;

    ShareHelper() = default;
    ShareHelper(const ShareHelper& other)
        : engine::BehaviourT<ShareHelper>(other), engine::InstanceSlot<ShareHelper>(other), externalShareApps(other.externalShareApps),
          Standard_Setup(other.Standard_Setup) {}
    ~ShareHelper() override {
        if (shareHelper.get() == this) externalShareAppsDictionary.clear();
    }

    // Asks the platform bridge about every configured app.
    void CheckExternalShareApps();
    // The installed entries, in Standard_Setup order.
    std::vector<externalShareApp> ReturnListOfMainOptionsForShare() const;
    static std::vector<externalShareApp> DefaultApps();

protected:
    void Awake() override { CheckExternalShareApps(); }
    // An app installed while the app was away shows its offer when it returns.
    void OnApplicationPause(bool paused) override;
};

}  // namespace app
