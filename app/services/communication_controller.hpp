#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/miscellaneous_helper.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Texture2D;
}

namespace app {

struct PixelArtPhotoHolder;

// The bridge to the device and to outside services. App logic calls it for vibration, links,
// rating, sharing, the photo gallery, the clipboard, notifications and analytics; the device side
// calls its entry points by name with one string. It wakes in the second scene, picks the
// interface language and has the loader build the main scene.
class CommunicationController : public engine::BehaviourT<CommunicationController>, public engine::InstanceSlot<CommunicationController> {
public:
    static constexpr engine::Instance<CommunicationController> communicationController{};

    // Web pages the menu opens. Settings of the build, not of the user. The store's pages are
    // opened (and the store page shared) only once a build gives a real address for them.
    std::string privacyPolicyUrl = "https://quillamon.example/privacy";
    std::string moreAppsUrl;
    std::string storePageUrl;
    // Shown with every shared picture.
    std::string shareText = "Quillamon";
    // Longest side of a picked or dropped photo once loaded.
    static constexpr int kPickMaxSize = 2048;

    CommunicationController() = default;
    CommunicationController(const CommunicationController& other)
        : engine::BehaviourT<CommunicationController>(other), engine::InstanceSlot<CommunicationController>(other),
          privacyPolicyUrl(other.privacyPolicyUrl), moreAppsUrl(other.moreAppsUrl), storePageUrl(other.storePageUrl),
          shareText(other.shareText) {}

    // Entry points of the device side.
    // Start step: makes `language` the initial language unless one is stored, drops the cached
    // texts and has the loader build the main scene.
    void SetInitalLanguage(const std::string& language);
    void OpenCreateOrChooseNewCustomPictureFromAndroid(const std::string& unused);
    void SavePhotoFromAndroid(const std::string& unused);
    // The app's own rate dialog.
    virtual void ShowCustomRateDialog(const std::string& unused);
    void SaveImagePath(const std::string& path);
    // Runs an entry point by its name, as the device side does; false for an unknown name.
    bool CallEntryPoint(std::string_view name, const std::string& argument);

    // The device language mapped to an interface language.
    std::string AppHasStarted();

    // Operations of the app.
    bool IsPermisionsGranted() const { return true; }
    bool IsPermisionsGrantedForSavePhoto() const { return true; }
    // One short device vibration.
    void Vibrate() { MiscellaneousHelper::Library().Vibrate(); }
    void MoreApps() { OpenStoreLink(moreAppsUrl); }
    void PrivacyPolicy() { OpenLink(privacyPolicyUrl); }
    // The analytics and review services are reached through these; a platform or a test puts
    // its own bridge in the slot to see them.
    virtual void LogEventToAnalytics(std::string_view eventName);
    virtual void AskUserForReview();
    virtual void RateApp();
    virtual void ShareApp(const std::string& text);
    // The gallery picker. The loaded photo goes to `picked` when given (null for a cancel or a
    // file that cannot be used, so the caller always hears back), else to the camera screen.
    void PickImage(int maxSize, std::function<void(std::shared_ptr<engine::Texture2D>)> picked = {});
    // Reminders, through NotificationManager. `path` names the picture kept for the reminders.
    void SqueduleNotif(int notifID, const std::string& notifText, int seconds, const std::string& path);
    // This week's Saturday at 20:30 local time; next week's once that has passed, rather than
    // a reminder that fires at once.
    void SqueduleSaterdayNotif(int notifID, const std::string& notifText);
    void UnSqueduleNotif(int notifID);
    void SharePhotoOnFacebook(const std::string& path) { SharePhoto(path, "com.facebook.katana"); }
    void SharePhotoOnTwitter(const std::string& path) { SharePhoto(path, "com.twitter.android"); }
    void SharePhotoOnInstagram(const std::string& path) { SharePhoto(path, "com.instagram.android"); }
    void SharePhotoDefault(const std::string& path) { SharePhoto(path, ""); }
    // Copies the image into the gallery's album; the toast only when it worked.
    void SaveImage(const std::string& path);
    // The same with the toast of text number `savedText` (a time-lapse is no photo).
    void SaveImage(const std::string& path, int savedText);
    // Writes the picture's print sheet (a PDF) into the gallery's album and shows it with the
    // desktop's viewer; a toast says where it went, or that it failed. True when it was written.
    bool PrintSheet(const PixelArtPhotoHolder& record, const std::string& title);
    bool CheckIfAppIsInstaled(const std::string& packageName) { return MiscellaneousHelper::Library().IsPackageInstalled(packageName); }
    void CopyToClipboard(const std::string& data) { MiscellaneousHelper::Library().CopyTextToClipboard(data); }
    // The picture-started note; nothing is sent for it.
    void LogPhotoStarted(std::string_view) {}

    // Opens an http or https address through the device library; anything else is refused and
    // logged. False when the link was refused or could not be opened.
    bool OpenLink(const std::string& url);
    // This app's page in the store.
    bool OpenStorePage() { return OpenStoreLink(storePageUrl); }
    // A store address of the build; false, and only a log line, while the build has none.
    bool OpenStoreLink(const std::string& url);
    // Loads a picked or dropped photo for display: a regular file only, refused when its header
    // says it is over 8192 pixels a side or 64 megapixels, turned as its Exif orientation says,
    // scaled down to at most `maxSize` on its longer side. Null, with the reason in `error` when
    // given, when it cannot be used.
    static std::shared_ptr<engine::Texture2D> LoadPickedImage(const std::string& path, int maxSize,
                                                              std::string* error = nullptr);
    // The same, decoded on a thread of its own; `done` runs on the interface thread (a frame or
    // more later) with the texture, or null and the reason. The picker, a dropped file and a
    // file given to the camera screen all load this way, so a large photo never stalls a frame.
    static void LoadPickedImageOffThread(const std::string& path, int maxSize,
                                         std::function<void(std::shared_ptr<engine::Texture2D>, std::string error)> done);
    // Photos being decoded off the interface thread; the create-picture screen shows its
    // spinner while there is one.
    static int loadsUnderWay() { return loadsUnderWay_; }
    // A picked photo's pixels, scaled and bottom row first; made on any thread.
    struct PickedPixels {
        int width = 0;
        int height = 0;
        std::vector<engine::Color::Bytes> pixels;
        std::string error;
    };
    static PickedPixels DecodePickedImage(const std::string& path, int maxSize);
    static std::shared_ptr<engine::Texture2D> TextureOfPicked(PickedPixels picked, std::string* error);
    // Logs why a photo cannot be used and tells the user with a toast.
    static void ReportUnusablePhoto(const std::string& reason);

private:
    static engine::Routine AwaitPicked(std::shared_ptr<std::future<PickedPixels>> job,
                                       std::function<void(std::shared_ptr<engine::Texture2D>, std::string)> done);
    static inline int loadsUnderWay_ = 0;

protected:
    // The bridge survives every scene change and runs the start step once, when it wakes.
    void Awake() override;
    void Update() override;

private:
    void SharePhoto(const std::string& path, const char* targetApp);
};

}  // namespace app
