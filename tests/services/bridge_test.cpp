/*
 * Exercises the delay to Saturday half past eight, the review request with its fallbacks, saving
 * and sharing pictures, and loading a picked image, with time and outside services under the
 * tests' control. The delay and image tests call plain functions and compare results. The others
 * install recording or scripted doubles through PlatformServices and MiscellaneousHelper, drive a
 * CommunicationController while a HeadlessRunner is alive, then read what the doubles collected.
 * Both installs are static and outlive a single case, so the doubles go in before the controller
 * is used and are replaced by null at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/app_review.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/miscellaneous_helper.hpp"
#include "app/services/platform_services.hpp"
#include "app/services/saturday_evening.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/desktop/desktop_platform_services.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

using namespace std::chrono;

// 2024-06-01 was a Saturday.
constexpr long long kSat20240601Utc = 1717200000;  // 00:00 UTC

// Wraps a fixed offset as the lookup function the calculation expects and turns seconds into the
// milliseconds it takes.
long long Delay(long long utcSeconds, int offset) {
    return SecondsUntilSaturdayEvening(utcSeconds * 1000, [offset](long long) { return offset; });
}

// The result may be negative: on a Saturday after 20:30 local time it counts back to the evening
// just passed instead of jumping a week ahead. At UTC+2, 21:00 UTC is 23:00 on the wall, two and a
// half hours late, hence -9000. From midnight on, Sunday aims at the coming Saturday.
TEST(SaturdayEvening, DelaysThroughTheWeekAndAfterTheEveningHasPassed) {
    struct Case {
        long long utc;
        int offset;
        long long seconds;
    };
    const long long day = 86400;
    const Case cases[] = {
        {kSat20240601Utc + 21 * 3600, 0, -1800},                        // Saturday 21:00: half an hour ago
        {kSat20240601Utc + 20 * 3600 + 30 * 60, 0, 0},                  // exactly then
        {kSat20240601Utc + 12 * 3600, 0, 8 * 3600 + 1800},              // Saturday noon
        {kSat20240601Utc - 6 * day, 0, 6 * day + 20 * 3600 + 1800},     // Sunday 00:00: the coming Saturday
        {kSat20240601Utc + day + 3600, 0, 6 * day + 19 * 3600 + 1800},  // the next Sunday 01:00
        {kSat20240601Utc + 21 * 3600, 7200, -9000},                     // 23:00 local at UTC+2
        {kSat20240601Utc - 3600, 3600, 20 * 3600 + 1800},               // Saturday 00:00 local at UTC+1
    };
    for (const Case& c : cases) EXPECT_EQ(Delay(c.utc, c.offset), c.seconds) << c.utc << " at offset " << c.offset;
}

TEST(SaturdayEvening, AWeekWithADaylightSavingChangeStillLandsOnHalfPastEightOnTheWall) {
    // Clocks go from UTC+1 to UTC+2 at the start of the Friday between now and the evening.
    const long long friday = kSat20240601Utc - 86400;
    // The offset depends on the instant asked about, so the calculation has to look it up for the
    // evening and not just for now.
    auto offset = [friday](long long utc) { return utc < friday ? 3600 : 7200; };
    const long long thursdayNoonUtc = kSat20240601Utc - 2 * 86400 + 11 * 3600;  // 12:00 local at +1
    // From Thursday 11:00 UTC to Saturday 18:30 UTC is 55.5 hours, or 199800 seconds. Keeping the
    // +1 offset of Thursday would give 19:30 UTC, an hour too late. With 999 ms added to the
    // start, 199799.001 seconds remain, which is cut to 199799.
    const long long seconds = SecondsUntilSaturdayEvening(thursdayNoonUtc * 1000, offset);
    // Saturday 20:30 at +2 is 18:30 UTC.
    EXPECT_EQ(thursdayNoonUtc + seconds, kSat20240601Utc + 18 * 3600 + 1800);
    // Fractions of a second are cut toward zero.
    EXPECT_EQ(SecondsUntilSaturdayEvening(thursdayNoonUtc * 1000 + 999, offset), seconds - 1);
}

// A review service answering after a delay, with or without an error in either step.
class ScriptedReview : public PlatformServices {
public:
    double delay = 0;
    bool requestOk = true, launchOk = true;
    int launches = 0;
    void RequestReviewFlow(std::function<void(bool)> done) override { Later(std::move(done), requestOk); }
    // Counts the call itself, whatever its outcome, so a test can tell a refused request (no
    // launch) from a launch that failed.
    void LaunchReviewFlow(std::function<void(bool)> done) override {
        ++launches;
        Later(std::move(done), launchOk);
    }
    // Holds the callback back with the verdict as it stands now; changing requestOk or launchOk
    // afterwards does not alter an answer already queued. Nothing is called until the test takes
    // the entry out of pending.
    void Later(std::function<void(bool)> done, bool ok) { pending.push_back({done, ok}); }
    std::vector<std::pair<std::function<void(bool)>, bool>> pending;
};

// Counts the custom rate dialog instead of showing it, while the rest of the controller runs
// unchanged.
class RecordingBridge : public CommunicationController {
public:
    int rateDialogs = 0;
    void ShowCustomRateDialog(const std::string&) override { ++rateDialogs; }
};

class RecordingDevice : public DeviceLibrary {
public:
    std::vector<std::string> opened, toasts;
    // Reports success, so the caller sees the address as opened although no browser starts.
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void ToastMessage(const std::string& m) override { toasts.push_back(m); }
    // Keeps the last copied text only; it stays empty when nothing was copied.
    std::string clipboard;
    void CopyTextToClipboard(const std::string& text) override { clipboard = text; }
};

// An answer after 0.2 s counts as too quick for the user to have seen a review sheet, so the app
// falls back: to the store page from the settings, to its own rate dialog otherwise. At 1.6 s or
// more there is no fallback, and a failure in either step gives none even when it comes quickly.
TEST(AppReview, TheStoresQuickAnswerFallsBackByWhereTheRequestCameFrom) {
    struct Case {
        bool fromSettings;
        double storeSeconds;
        bool requestOk, launchOk;
        int storePages, rateDialogs;
    };
    const Case cases[] = {
        {true, 0.2, true, true, 1, 0},  {false, 0.2, true, true, 0, 1}, {true, 2.0, true, true, 0, 0},
        {false, 1.6, true, true, 0, 0}, {true, 0.2, false, true, 0, 0}, {false, 0.2, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "settings " << c.fromSettings << ", " << c.storeSeconds << " s, ok "
                                          << c.requestOk << c.launchOk);
        platform::HeadlessRunner runner;
        // Clears what the previous case stored, so each row starts from the same settings.
        engine::SettingsStore::Reset();
        auto review = std::make_shared<ScriptedReview>();
        review->requestOk = c.requestOk;
        review->launchOk = c.launchOk;
        auto device = std::make_shared<RecordingDevice>();
        PlatformServices::Install(review);
        MiscellaneousHelper::Install(device);
        RecordingBridge* bridge = nullptr;
        // The scene builder fills in bridge by reference; the pointer is null until the scene has
        // been built and must not be used before that.
        engine::SceneManager::Register("Bridge", [&](engine::SceneBuild&) {
            engine::Node* n = engine::Node::Create("Bridge");
            n->AddComponent<AppReview>();
            bridge = n->AddComponent<RecordingBridge>();
        });
        engine::SceneManager::LoadScene("Bridge");
        runner.RunFrames(2);
        bridge->storePageUrl = "https://store.test/app";  // the store page opens only with an address
        if (c.fromSettings)
            bridge->RateApp();
        else
            bridge->AskUserForReview();
        // The store takes its time over the first step, then answers the second at once.
        runner.RunSeconds(c.storeSeconds);
        // Two steps at most: the answer to the request, then the answer to the launch. After a
        // refused request nothing new is queued and the loop ends early.
        for (int step = 0; step < 2 && !review->pending.empty(); ++step) {
            // The entry is copied and erased before the call, because answering the request makes
            // the app launch the review, which appends to the same vector. A reference into it
            // could dangle, and erasing afterwards would be fragile.
            auto [done, ok] = review->pending.front();
            review->pending.erase(review->pending.begin());
            done(ok);
            runner.RunFrames(2);
        }
        runner.RunFrames(2);
        EXPECT_EQ(review->launches, c.requestOk ? 1 : 0);
        EXPECT_EQ(static_cast<int>(device->opened.size()), c.storePages);
        EXPECT_EQ(bridge->rateDialogs, c.rateDialogs);
        PlatformServices::Install(nullptr);
        MiscellaneousHelper::Install(nullptr);
    }
}

// Four saves, two results: the same picture twice gives two files, while a missing file and a name
// that looks like a command option leave neither a file nor a toast.
TEST(GallerySave, EverySaveGetsANameOfItsOwnAndTheToastOnlyOnSuccess) {
    engine_test::TempDir dir;
    dir.Write("picture.png", "not really a png, but a file of bytes");
    auto services = std::make_shared<platform::DesktopPlatformServices>();
    // Points the gallery into the temporary folder, so the test does not write to the user's own
    // pictures.
    services->picturesFolder = dir / "Pictures";
    auto device = std::make_shared<RecordingDevice>();
    PlatformServices::Install(services);
    MiscellaneousHelper::Install(device);
    {
        platform::HeadlessRunner runner;
        CommunicationController bridge;
        bridge.SaveImage((dir / "picture.png").string());
        bridge.SaveImage((dir / "picture.png").string());
        bridge.SaveImage((dir / "missing.png").string());
        bridge.SaveImage("-rf");
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "Pictures" / "PixelArt")) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. After sorting, the name with \"(2)\" comes first,
    // since a space sorts before a dot.
    std::sort(names.begin(), names.end());
    // The headless clock says 12:00; a file name gets no colon.
    EXPECT_EQ(names, (std::vector<std::string>{"PixelArt_12-00 (2).png", "PixelArt_12-00.png"}));
    EXPECT_EQ(device->toasts, (std::vector<std::string>{"Photo saved to gallery.", "Photo saved to gallery."}));
    PlatformServices::Install(nullptr);
    MiscellaneousHelper::Install(nullptr);
}

// On a desktop "Share the app" only wrote a log line, and "More options" said nothing when no
// clipboard tool or file manager was there: each now says what was done.
TEST(DesktopShare, SharingTellsWhatWasDoneWithoutAShareSheet) {
    engine_test::TempDir dir;
    dir.Write("picture.png", "picture bytes");
    auto services = std::make_shared<platform::DesktopPlatformServices>();
    services->picturesFolder = dir / "Pictures";
    // PATH leads nowhere and every other variable is unset, so the outcome does not depend on the
    // clipboard tools or file managers of the machine running the test.
    services->environment = [](const char* name) -> const char* { return std::string_view(name) == "PATH" ? "/nonexistent" : nullptr; };
    struct Case {
        const char* what;
        std::string storePage;
        std::function<void(CommunicationController&)> act;
        std::string clipboard, toast;
    };
    // With a store page set, its address follows the message on a line of its own. Without
    // helpers, sharing a photo ends in saving it to the gallery, and the toast says so.
    const std::vector<Case> cases = {
        {"share the app", "", [](CommunicationController& b) { b.ShareApp("Color with me!"); }, "Color with me!", "Copied!"},
        {"share the app with a store page", "https://store.test/app", [](CommunicationController& b) { b.ShareApp("Color with me!"); },
         "Color with me!\nhttps://store.test/app", "Copied!"},
        {"more options, no helpers", "", [&](CommunicationController& b) { b.SharePhotoDefault((dir / "picture.png").string()); }, "",
         "Photo saved to gallery."},
        {"more options, nothing to save", "", [&](CommunicationController& b) { b.SharePhotoDefault((dir / "missing.png").string()); },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder for each case, so toasts and clipboard text from the one before cannot
        // satisfy this one.
        auto device = std::make_shared<RecordingDevice>();
        PlatformServices::Install(services);
        MiscellaneousHelper::Install(device);
        {
            platform::HeadlessRunner runner;
            CommunicationController bridge;
            bridge.storePageUrl = c.storePage;
            c.act(bridge);
        }
        EXPECT_EQ(device->clipboard, c.clipboard);
        // An empty toast in the table means that no toast at all may appear, not a toast with
        // empty text.
        EXPECT_EQ(device->toasts, c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
    }
    PlatformServices::Install(nullptr);
    MiscellaneousHelper::Install(nullptr);
}

// The longer side is brought to the limit and the other follows in proportion, cut to a whole
// number: 1000 * 2048 / 3000 = 682.67 gives 682. Every byte of the picture is 200, so scaling
// cannot change the colour that is checked.
TEST(PickedImage, IsScaledToTheLimitAndRefusedWhenItsHeaderIsTooLarge) {
    engine_test::TempDir dir;
    std::vector<std::uint8_t> rgba(3000 * 1000 * 4, 200);
    const auto png = engine::EncodePng(3000, 1000, rgba);
    dir.Write("wide.png", std::string(png.begin(), png.end()));
    auto tex = CommunicationController::LoadPickedImage((dir / "wide.png").string(), 2048);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2048);
    EXPECT_EQ(tex->height(), 682);
    EXPECT_EQ(tex->GetPixel32(100, 100).r, 200);
    // A header that claims 20000 x 20000 is refused before any pixel memory is taken.
    std::string huge(png.begin(), png.end());
    // 0x4e20 is 20000, high byte first as PNG stores it. The width starts at byte 16, after the
    // 8-byte signature and the 4-byte length and 4-byte type of the first chunk; the height
    // follows at byte 20. At four bytes a pixel such an image would need 1.6 GB.
    const unsigned char side[4] = {0x00, 0x00, 0x4e, 0x20};
    huge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
    huge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
    dir.Write("huge.png", huge);
    EXPECT_FALSE(CommunicationController::LoadPickedImage((dir / "huge.png").string(), 2048));
    // A path without a file gives the same empty result as a refused image, so callers have one
    // check to make.
    EXPECT_FALSE(CommunicationController::LoadPickedImage((dir / "none.png").string(), 2048));
}

}  // namespace
}  // namespace app
