/*
 * Keeps a table of which share apps the device has, filled by asking the platform bridge about
 * each configured package name. The share screen reads that static table directly, so a check has
 * to run before the offers are set up.
 */
#include "app/finish/share_helper.hpp"

#include "app/finish/share_controller.hpp"
#include "app/services/communication_controller.hpp"

namespace app {

std::vector<ShareHelper::externalShareApp> ShareHelper::DefaultApps() {
    return {
        {ExternalShareAppIdentifier::FACEBOOK, "Facebook", "UI/icons/share", "com.facebook.katana", false, true},
        {ExternalShareAppIdentifier::TWITTER, "Twitter", "UI/icons/share", "com.twitter.android", false, true},
        {ExternalShareAppIdentifier::INSTAGRAM, "Instagram", "UI/icons/share", "com.instagram.android", false, true},
    };
}

void ShareHelper::CheckExternalShareApps() {
    externalShareAppsDictionary.clear();
    CommunicationController* bridge = CommunicationController::communicationController;
    // The answer goes into the configured entry first and is then copied to the table. Without a
    // bridge every app counts as not installed.
    for (externalShareApp& app : externalShareApps) {
        app.appIsInstaled = bridge && bridge->CheckIfAppIsInstaled(app.packageName);
        externalShareAppsDictionary[app.externalAppIdentifier] = app;
    }
}

// Walking Standard_Setup gives its order, not the map's: with Facebook and Instagram installed,
// Instagram comes first.
std::vector<ShareHelper::externalShareApp> ShareHelper::ReturnListOfMainOptionsForShare() const {
    std::vector<externalShareApp> out;
    for (ExternalShareAppIdentifier id : Standard_Setup) {
        auto it = externalShareAppsDictionary.find(id);
        if (it != externalShareAppsDictionary.end() && it->second.appIsInstaled) out.push_back(it->second);
    }
    return out;
}

void ShareHelper::OnApplicationPause(bool paused) {
    if (paused) return;
    // Checked first, because SetUpShareOffers reads the table this rebuilds.
    CheckExternalShareApps();
    if (ShareController* share = ShareController::shareController) share->SetUpShareOffers();
}

}  // namespace app
