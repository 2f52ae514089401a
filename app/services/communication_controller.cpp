/*
 * Stands between the app's screens and the platform. Calls arriving by name go through
 * CallEntryPoint to handlers that pass them to the language, footer, dialog, camera and finish
 * controllers; requests going out, such as sharing, saving, printing and reminders, go to
 * PlatformServices, AppReview or NotificationManager. A picked photo is decoded to plain pixels on
 * a worker thread, awaited by a routine and only then made a texture on the interface thread.
 * Controllers reached through a static instance may not exist yet, so each such use tests for null
 * first.
 */
#include "app/services/communication_controller.hpp"

#include "engine/core/application.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <cmath>
#include <cstdio>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/data/time_string.hpp"
#include "app/data/user_notice.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/finish/share_image.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/data/settings_keys.hpp"
#include "app/photo/camera_contoroller.hpp"
#include "app/services/app_event_helper.hpp"
#include "app/services/app_review.hpp"
#include "app/services/device_language.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/notification_manager.hpp"
#include "app/services/platform_services.hpp"
#include "app/services/saturday_evening.hpp"
#include "app/services/web_link.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/render/box_span.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/exif_orientation.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

namespace {

constexpr const char* kMainScene = "MainScene";
// Shared, saved and printed pictures all name this album, so they end up together.
constexpr const char* kGalleryAlbum = "PixelArt";
// Fallback for when the text looked up by the id below comes back empty.
constexpr const char* kSavedToast = "Photo saved to gallery.";
constexpr int kTextSaved = 95;
constexpr const char* kCopiedToast = "Copied!";
constexpr int kTextCopied = 56;
// Photos larger than this are refused from their header, before any pixel is decoded.
constexpr engine::ImageLimits kPickedImageLimits{8192, 64'000'000};
constexpr int kPhotoUnusableText = 97;
constexpr int kTextPrinted = 129;
constexpr int kTextPrintFailed = 130;
// A fixed name, so each print replaces the last sheet in the data folder. The copy in the album
// gets a name of its own.
constexpr const char* kPrintFile = "print_sheet.pdf";

// "PixelArt_" and the local time in hours and minutes; the gallery adds a suffix when the name is taken.
std::string GalleryName() {
    // Subtracting the start of the local day leaves the time since midnight, so 14:05 gives 14
    // hours and 5 minutes.
    const auto local = TimeString::ToLocal(TimeString::NowValue());
    const auto time = std::chrono::hh_mm_ss(local - std::chrono::floor<std::chrono::days>(local));
    return GalleryBaseName(static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
}

}  // namespace

// The root is kept across scene changes, and with it all that hangs below it. This comes before
// the language step, because that step asks for the main scene.
void CommunicationController::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
    SetInitalLanguage(AppHasStarted());
}

void CommunicationController::Update() { PlatformServices::Current().Tick(); }

// Only works out the language and returns it; Awake hands it to SetInitalLanguage.
std::string CommunicationController::AppHasStarted() {
    const std::string code = MiscellaneousHelper::Library().ReturnDeviceLocalizationTwoLetterCode();
    const std::string language = LanguageForDeviceCode(code);
    engine::Log::Info("device language \"{}\": {}", code, language);
    return language;
}

// The order matters. The language is stored before the old texts are invalidated and the reader is
// switched on, so what is read next is in the new language, and the main scene is asked for last.
// A call by name from the platform takes the same path, scene request included.
void CommunicationController::SetInitalLanguage(const std::string& language) {
    Language::SetInitialLanguage(language);
    XmlParserController::InvalidateXmlNode();
    if (XmlParserController* reader = XmlParserController::xmlParserController)
        if (reader->node()) reader->node()->SetActive(true);
    LoaderWrapper* wrapper = LoaderWrapper::loaderWrapper;
    if (wrapper && wrapper->loaderController) wrapper->loaderController->ActivateScene(kMainScene);
}

// The argument is unused. It is there because CallEntryPoint hands one string to each handler.
void CommunicationController::OpenCreateOrChooseNewCustomPictureFromAndroid(const std::string&) {
    if (FooterController::footerController) FooterController::footerController->OpenCreateOrChooseNewCustomPictureScreen();
}

void CommunicationController::SavePhotoFromAndroid(const std::string&) {
    if (FinishedPhotoChooseActionController* bar = FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        bar->SaveClicked();
    else
        engine::Log::Info("no finished picture to save");
}

// Also the fallback of AppReview when the store answered too quickly to have shown a card and the
// request did not come from the settings.
void CommunicationController::ShowCustomRateDialog(const std::string&) {
    if (DialogController::dialogController)
        DialogController::dialogController->ActivateDialog(DialogController::DialogMode::RateDialog);
    else
        engine::Log::Info("rate dialog requested before the dialogs exist");
}

void CommunicationController::SaveImagePath(const std::string& path) {
    if (CameraContoroller* camera = CameraContoroller::cameraControler)
        camera->SetPhotoPathFromGalery(path);
    else
        engine::Log::Info("a photo path arrived before the camera screen exists: {}", path);
}

// Names are compared exactly, letter case and spelling included, so they must match what the
// caller sends. True means the name is known, not that the handler found the controller it needs.
bool CommunicationController::CallEntryPoint(std::string_view name, const std::string& argument) {
    if (name == "SetInitalLanguage")
        SetInitalLanguage(argument);
    else if (name == "OpenCreateOrChooseNewCustomPictureFromAndroid")
        OpenCreateOrChooseNewCustomPictureFromAndroid(argument);
    else if (name == "SavePhotoFromAndroid")
        SavePhotoFromAndroid(argument);
    else if (name == "ShowCustomRateDialog")
        ShowCustomRateDialog(argument);
    else if (name == "SaveImagePath")
        SaveImagePath(argument);
    else
        return false;
    return true;
}

// Passing false makes the app's own rate dialog the fallback when the store shows no card; RateApp
// passes true and falls back to the store page.
void CommunicationController::AskUserForReview() {
    if (AppReview* review = AppReview::_instance)
        review->CallAppRate(false);
    else
        engine::Log::Info("store review requested, but there is no review component");
}

void CommunicationController::RateApp() {
    if (AppReview* review = AppReview::_instance)
        review->CallAppRate(true);
    else
        engine::Log::Info("store review requested from the menu, but there is no review component");
}

void CommunicationController::ShareApp(const std::string& text) {
    // Without a store address only the text is copied, with no empty line after it.
    if (!PlatformServices::Current().HasShareSheet()) {
        // No share sheet: the message and the link go to the clipboard, as the tag does.
        CopyToClipboard(storePageUrl.empty() ? text : text + "\n" + storePageUrl);
        const std::string copied = XmlParserController::ReturnLocalizedText(kTextCopied);
        MiscellaneousHelper::Library().ToastMessage(copied.empty() ? kCopiedToast : copied);
        return;
    }
    // The fields go by position: text, link, picture path, target app, album, picture name and the
    // callback told whether the picture was kept. SharePhoto fills the same list.
    PlatformServices::Current().Share({text, storePageUrl, "", "", "", "", {}});
}

void CommunicationController::SharePhoto(const std::string& path, const char* targetApp) {
    PlatformServices::ShareRequest request{shareText, "", path, targetApp, kGalleryAlbum, GalleryName(), {}};
    if (!PlatformServices::Current().HasShareSheet()) {
        // Whatever helpers the desktop has (or none), the picture is in the album: say so.
        request.kept = [](bool saved) {
            // A failed save shows nothing here, so the toast appears only for a picture that is
            // really in the album.
            if (!saved) return;
            const std::string text = XmlParserController::ReturnLocalizedText(kTextSaved);
            MiscellaneousHelper::Library().ToastMessage(text.empty() ? kSavedToast : text);
        };
    }
    PlatformServices::Current().Share(request);
}

bool CommunicationController::OpenLink(const std::string& url) { return OpenWebLink(url); }

// False covers both an empty address and a link that OpenLink could not open; only the first is
// logged here.
bool CommunicationController::OpenStoreLink(const std::string& url) {
    if (url.empty()) {
        engine::Log::Info("no store address is configured in this build; nothing to open");
        return false;
    }
    return OpenLink(url);
}

// Runs on a worker thread when called from LoadPickedImageOffThread, so it makes no texture and
// shows no message. Failures to read or decode come back as text in the result's error.
CommunicationController::PickedPixels CommunicationController::DecodePickedImage(const std::string& path, int maxSize) {
    PickedPixels out;
    // Zero or a negative size becomes 1, which keeps the scale below above zero.
    maxSize = std::max(maxSize, 1);
    engine::DecodedImage img;
    try {
        // ReadFileBytes takes regular files only: no folders, pipes or devices.
        const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(path, engine::kMaxImageFileBytes);
        engine::ImageLimits limits = kPickedImageLimits;
        limits.wantSide = maxSize;  // a JPEG is scaled down while it is decoded
        img = engine::DecodeImage(bytes, limits);
        // The orientation is read from the file's bytes because the decoded pixels no longer carry
        // it. A quarter turn swaps width and height, so this must come before the sizes are
        // measured.
        img = engine::ApplyExifOrientation(std::move(img), engine::ReadExifOrientation(bytes));
    } catch (const std::exception& ex) {
        out.error = ex.what();
        return out;
    }
    if (img.width <= 0 || img.height <= 0) {
        out.error = path + ": the image is empty";
        return out;
    }
    // The longer side decides and the cap of 1.0 prevents enlarging. With maxSize 1024, a 4096 x
    // 3072 photo has scale 0.25 and becomes 1024 x 768, while 300 x 200 stays as it is. A 4096 x 2
    // strip would get height 0 from the cast, so the lower bound makes it 1.
    const double scale = std::min(1.0, static_cast<double>(maxSize) / std::max(img.width, img.height));
    const int w = std::max(1, static_cast<int>(img.width * scale));
    const int h = std::max(1, static_cast<int>(img.height * scale));
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Box-averaged when scaled down, so a large photo does not turn to noise; rows go bottom first.
    for (int y = 0; y < h; ++y) {
        // The span is the range of source rows averaged into row y, with sy1 itself left out. It
        // must hold at least one row, as the column span must hold a column, or the division below
        // would be by zero.
        const auto [sy0, sy1] = engine::BoxSpanOf(y, img.height, h);
        for (int x = 0; x < w; ++x) {
            const auto [sx0, sx1] = engine::BoxSpanOf(x, img.width, w);
            // A sum can outgrow 32 bits: a span of 5000 x 5000 pixels at 255 adds up to
            // 6,375,000,000.
            unsigned long long sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(sx)) * 4];
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
            const unsigned long long n = static_cast<unsigned long long>(sy1 - sy0) * static_cast<unsigned long long>(sx1 - sx0);
            // Source rows run from the top and texture rows from the bottom, so with h 768 row 0
            // is written to row 767 and row 767 to row 0. The division drops the remainder: an
            // average of 127.75 is stored as 127.
            out.pixels[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = {
                static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n), static_cast<std::uint8_t>(sum[2] / n),
                static_cast<std::uint8_t>(sum[3] / n)};
        }
    }
    return out;
}

// A failed decode is told by its size, not by its error text. The error is written only on
// failure, so after a success the caller's string is unchanged. Belongs on the interface thread,
// since it makes the texture.
std::shared_ptr<engine::Texture2D> CommunicationController::TextureOfPicked(PickedPixels picked, std::string* error) {
    if (picked.width <= 0 || picked.height <= 0) {
        if (error) *error = picked.error;
        return nullptr;
    }
    auto tex = std::make_shared<engine::Texture2D>(picked.width, picked.height);
    tex->filterMode = engine::FilterMode::Bilinear;
    tex->SetPixels32(picked.pixels);
    tex->Apply();
    return tex;
}

// Blocks the caller for the whole read and decode; LoadPickedImageOffThread is the way to keep
// frames running.
std::shared_ptr<engine::Texture2D> CommunicationController::LoadPickedImage(const std::string& path, int maxSize,
                                                                          std::string* error) {
    return TextureOfPicked(DecodePickedImage(path, maxSize), error);
}

void CommunicationController::LoadPickedImageOffThread(const std::string& path, int maxSize,
                                                       std::function<void(std::shared_ptr<engine::Texture2D>, std::string error)> done) {
    // A large photo takes a second or more to decode: that work runs on its own thread, and the
    // interface thread only makes the texture once the pixels are there.
    auto job = std::make_shared<std::future<PickedPixels>>(
        std::async(std::launch::async, [path, maxSize] { return DecodePickedImage(path, maxSize); }));
    // Raised once per load and lowered just before done is called, on either path, so a callback
    // no longer counts its own load.
    ++loadsUnderWay_;
    CommunicationController* self = communicationController;
    if (!self) {
        // No frame loop to wait in (a bare test): the result is waited for here.
        std::string error;
        auto tex = TextureOfPicked(job->get(), &error);
        --loadsUnderWay_;
        done(std::move(tex), std::move(error));
        return;
    }
    self->StartCoroutine(AwaitPicked(std::move(job), std::move(done)));
}

// The parameters are taken by value so that the routine owns them; references would dangle after
// the first wait, when the caller has long returned.
engine::Routine CommunicationController::AwaitPicked(std::shared_ptr<std::future<PickedPixels>> job,
                                                     std::function<void(std::shared_ptr<engine::Texture2D>, std::string)> done) {
    // Gives up one frame first, so done is not called from inside the request that started the
    // load, however quick the decode was.
    co_await nullptr;
    // Without a window nobody watches the frames, and a run script must see the photo at the
    // same frame every time: there the next frame waits for it.
    if (engine::Application::isHeadless) job->wait();
    while (job->wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await nullptr;  // a frame at a time
    std::string error;
    // A future gives its result only once, so the job is spent after this line.
    auto tex = TextureOfPicked(job->get(), &error);
    --loadsUnderWay_;
    done(std::move(tex), std::move(error));
}

// The reason goes to the log only; the user sees one general text whatever went wrong.
void CommunicationController::ReportUnusablePhoto(const std::string& reason) {
    engine::Log::Warn("the photo cannot be used: {}", reason);
    // A failure: shown without the success mark a device toast carries.
    UserNotice::Tell(XmlParserController::ReturnLocalizedText(kPhotoUnusableText));
}

void CommunicationController::PickImage(int maxSize, std::function<void(std::shared_ptr<engine::Texture2D>)> picked) {
    PlatformServices::Current().PickImage([maxSize, picked = std::move(picked)](std::optional<std::string> path) {
        // Captures the callback by copy, because the answer may come frames after this function
        // and the picker's callback have returned. Without a callback the picture goes to the
        // camera screen, and a null picture is then dropped.
        auto deliver = [picked](std::shared_ptr<engine::Texture2D> image) {
            if (picked) {
                picked(std::move(image));
            } else if (image) {
                if (CameraContoroller* camera = CameraContoroller::cameraControler) camera->SetPhotoPathFromGaleryNew(std::move(image));
            }
        };
        // No path means nothing was picked. The callback still hears of it through a null picture,
        // but no message is shown.
        if (!path) {
            deliver(nullptr);
            return;
        }
        LoadPickedImageOffThread(*path, maxSize, [deliver](std::shared_ptr<engine::Texture2D> image, std::string error) {
            // The user is told here, before the null picture is delivered, so callers need not
            // report a failure again.
            if (!image) ReportUnusablePhoto(error);
            deliver(std::move(image));
        });
    });
}

void CommunicationController::SaveImage(const std::string& path) { SaveImage(path, kTextSaved); }

// The overload above passes the usual text id; this one lets a caller choose the message. The same
// English fallback serves whichever id was given.
void CommunicationController::SaveImage(const std::string& path, int savedText) {
    if (PlatformServices::Current().SaveImageToGallery(path, kGalleryAlbum, GalleryName())) {
        std::string text = XmlParserController::ReturnLocalizedText(savedText);
        MiscellaneousHelper::Library().ToastMessage(text.empty() ? kSavedToast : text);
    } else
        engine::Log::Info("the picture could not be saved to the gallery");
}

// Makes the sheet, writes it to the data folder, copies it to the album and opens the copy. The
// first step that fails ends the job with false, so the success toast is reached only when the
// copy exists.
bool CommunicationController::PrintSheet(const PixelArtPhotoHolder& record, const std::string& title) {
    PlatformServices& services = PlatformServices::Current();
    // Returns false so that each failing step can log, tell the user and leave in a single
    // statement.
    auto fail = [](const std::string& why) {
        engine::Log::Error("the print sheet could not be made: {}", why);
        MiscellaneousHelper::Library().ToastMessage(XmlParserController::ReturnLocalizedText(kTextPrintFailed));
        return false;
    };
    std::vector<std::uint8_t> pdf;
    try {
        pdf = services.PrintSheetPdf(record, title);
    } catch (const std::exception& ex) {
        return fail(ex.what());
    }
    // An empty sheet is how a platform without printing answers, as opposed to an exception while
    // making one.
    if (pdf.empty()) return fail("this platform makes no print sheets");
    // Written whole beside the other files the app hands out, then copied into the album.
    const std::filesystem::path file = engine::DataFolder::File(kPrintFile);
    try {
        engine::WriteFileAtomic(file, pdf);
    } catch (const std::exception& ex) {
        return fail(ex.what());
    }
    const std::string base = GalleryName();
    // Puts "_Print" in front of the time part, which starts at the first underscore, so
    // "PixelArt_" and a time becomes "PixelArt_Print_" and the same time. The base name must
    // contain an underscore, or substr throws.
    const std::optional<std::string> saved = services.SaveImageToGallery(file.string(), kGalleryAlbum, "PixelArt_Print" + base.substr(base.find('_')));
    if (!saved) return fail("it could not be saved to the pictures folder");
    engine::Log::Info("print sheet of {} x {} cells saved as {}", record.width, record.height, *saved);
    MiscellaneousHelper::Library().ToastMessage(XmlParserController::ReturnLocalizedText(kTextPrinted));
    // Opens the album copy, since the file in the data folder is replaced by the next print. The
    // result says that the sheet was saved, not that a viewer opened.
    services.OpenDocument(*saved);
    return true;
}

// The age test covers the log line only. The event goes on to AppEventHelper, where it waits until
// the main service is ready; false means that it is not limited to once per install.
void CommunicationController::LogEventToAnalytics(std::string_view eventName) {
    if (!GDPRController::IsUserUnderAge()) engine::Log::Info("analytics event {}", eventName);
    AppEventHelper::LogEvent({AppEventHelper::AnalyticsType::MainAnalytics}, false, eventName);
}

// Without a manager nothing is scheduled, and the caller is not told.
void CommunicationController::SqueduleNotif(int notifID, const std::string& notifText, int seconds, const std::string& path) {
    if (NotificationManager* manager = NotificationManager::instance) manager->ScheduleNotification(notifText, 0, seconds, notifID, path);
}

void CommunicationController::SqueduleSaterdayNotif(int notifID, const std::string& notifText) {
    // Passed as a function, not a fixed number, because the local offset can change between now
    // and Saturday when the clocks do.
    auto offsetAt = [](long long t) { return PlatformServices::Current().LocalOffsetAt(t); };
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
    long long seconds = SecondsUntilSaturdayEvening(nowMs, offsetAt);
    // Past this Saturday's evening: next Saturday's, counted from tomorrow on the calendar.
    if (seconds < 0) seconds = 86400 + SecondsUntilSaturdayEvening(nowMs + 86400 * 1000LL, offsetAt);
    // When no picture has been stored, the manager gets the text "init_path" in place of a path.
    const std::string path = engine::SettingsStore::GetString(SettingsKeys::PATH_FOR_NOTF_LARGE_PHOTO, "init_path");
    if (NotificationManager* manager = NotificationManager::instance) manager->ScheduleNotification(notifText, 0, seconds, notifID, path);
}

// Takes the same id the reminder was scheduled with.
void CommunicationController::UnSqueduleNotif(int notifID) {
    if (NotificationManager* manager = NotificationManager::instance) manager->CancelNotification(notifID);
}

}  // namespace app
