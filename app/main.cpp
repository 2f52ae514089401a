// Entry point: picks the platform backend and runs the app's scenes on it.
//   pixelart [--headless] [--script FILE] [--data-dir DIR] [--frames N] [--size WxH] [--consent ANSWER]
//            [--remote-config SOURCE] [--clock DATE] [--camera v4l2|none|synthetic[:SETTINGS]]
//   pixelart [--data-dir DIR] --export-progress FILE | --import-progress FILE
//   pixelart [--data-dir DIR] --print-sheet CATEGORY INDEX FILE.pdf

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/backup/progress_transfer.hpp"
#include "app/backup/sync_service.hpp"
#include "app/finish/print_sheet_layout.hpp"
#include "app/finish/print_sheet_source.hpp"
#include "app/board/pixel_art.hpp"
#include "app/data/save_retry.hpp"
#include "app/data/user_notice.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/loader_controller.hpp"
#include "app/scenes/app_scenes.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/gdpr_bridge.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/shell_state.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/time.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/data_folder_lock.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "app/photo/create_picture_screen_controller.hpp"
#include "app/photo/file_dialogs.hpp"
#include "engine/render/camera_device.hpp"
#include "platform/desktop/script_file_dialogs.hpp"
#include "platform/desktop/synthetic_camera.hpp"
#include "platform/desktop/v4l2_camera.hpp"
#include "platform/desktop/clock_setting.hpp"
#include "platform/desktop/curl_dav_client.hpp"
#include "platform/desktop/libsecret_store.hpp"
#include "platform/desktop/desktop_consent_library.hpp"
#include "platform/desktop/desktop_file_dialogs.hpp"
#include "platform/desktop/desktop_services.hpp"
#include "platform/desktop/print_sheet_pdf.hpp"
#include "engine/io/atomic_file.hpp"
#include "platform/headless/script.hpp"
#include "platform/headless/termination.hpp"
#include "platform/desktop/desktop_side.hpp"
#include "platform/sdl/sdl_platform.hpp"

namespace {

constexpr const char* kUsage =
    "usage: pixelart [--headless] [--script FILE] [--data-dir DIR] [--frames N] [--size WxH]\n"
    "                [--consent own|accepted|not-required|silent] [--remote-config SOURCE]\n"
    "                [--clock YYYY-MM-DD[THH:MM[:SS]][Z|+HH:MM|-HH:MM]]\n"
    "                [--camera v4l2|none|synthetic[:KEY=VALUE,...]]\n"
    "       pixelart [--data-dir DIR] --export-progress FILE | --import-progress FILE\n"
    "       pixelart [--data-dir DIR] --print-sheet CATEGORY INDEX FILE.pdf\n"
    "  --headless      no window: virtual clock, software drawing offscreen\n"
    "  --script FILE   play the commands in FILE (see the README)\n"
    "  --data-dir DIR  keep settings and saved pictures in DIR\n"
    "  --frames N      stop after N frames\n"
    "  --size WxH      window size in points (default 540x960), headless size in pixels (1080x1920)\n"
    "  --consent A     what the consent step is told: own (the app's own form, the default),\n"
    "                  accepted, not-required, or silent (no answer: the own form after 10 s)\n"
    "  --remote-config SOURCE  remote values from a JSON file, a file:// or an http(s) address\n"
    "  --clock DATE    start the wall clock at this local date and time (also $PIXELART_CLOCK)\n"
    "  --camera C      the cameras: v4l2 (the machine's, the default), none, or synthetic with\n"
    "                  count=N, size=WxH, delay=SECONDS, rotation=0|90|180|270, facing=front|back,\n"
    "                  image=FILE.png (last), e.g. synthetic:count=2,delay=0.5\n"
    "  --export-progress FILE  write the saved progress into one archive, without a window\n"
    "  --import-progress FILE  join the progress of an archive into the saved progress\n"
    "  --print-sheet CATEGORY INDEX FILE.pdf  write a picture as a numbered sheet to print\n"
    "                  (CATEGORY 0..9, 100 own pictures, 200 bonus, 300 the running event)\n";

int Usage(const std::string& msg) {
    std::cerr << "pixelart: " << msg << "\n" << kUsage;
    return 2;
}

bool ParseCount(std::string_view s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 0;
}

bool ParseSize(std::string_view s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string_view::npos) return false;
    long long a = 0, b = 0;
    if (!ParseCount(s.substr(0, x), a) || !ParseCount(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::SdlOptions sdl;
    sdl.title = "Quillamon";
    bool sizeGiven = false;
    long long frames = -1;
    std::string scriptFile;
    auto consent = platform::DesktopConsentLibrary::Answer::Own;
    std::string remoteConfig;
    std::optional<platform::ClockSetting> clock;
    std::shared_ptr<engine::CameraSystem> cameras = std::make_shared<platform::V4l2CameraSystem>();
    std::string exportProgress, importProgress;
    struct PrintRequest {
        long long category = 0, index = 0;
        std::string file;
    };
    std::optional<PrintRequest> printSheet;
    if (const char* env = std::getenv("PIXELART_CLOCK"); env && *env) {
        clock = platform::ClockSetting::Parse(env);
        if (!clock) return Usage("PIXELART_CLOCK needs YYYY-MM-DD[THH:MM[:SS]][Z|+HH:MM|-HH:MM]");
    }
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            sdl.headless = true;
        } else if (a == "--data-dir" || a.starts_with("--data-dir=")) {
            // Read again by DataFolder::Init below; checked here so a missing value is reported.
            if (a == "--data-dir" && ++i >= argc) return Usage("--data-dir needs a folder");
            if ((a == "--data-dir" ? std::string_view(argv[i]) : a.substr(11)).empty())
                return Usage("--data-dir needs a folder, not an empty path");
        } else if (a == "--script") {
            if (++i >= argc) return Usage("--script needs a file");
            scriptFile = argv[i];
        } else if (a == "--frames") {
            if (++i >= argc || !ParseCount(argv[i], frames)) return Usage("--frames needs a whole number");
        } else if (a == "--size") {
            if (++i >= argc || !ParseSize(argv[i], sdl.width, sdl.height))
                return Usage("--size needs WIDTHxHEIGHT, each from 16 to 8192");
            sizeGiven = true;
        } else if (a == "--consent") {
            auto parsed = ++i < argc ? platform::DesktopConsentLibrary::ParseAnswer(argv[i]) : std::nullopt;
            if (!parsed) return Usage("--consent needs own, accepted, not-required or silent");
            consent = *parsed;
        } else if (a == "--remote-config") {
            if (++i >= argc || std::string_view(argv[i]).empty()) return Usage("--remote-config needs a file or an address");
            remoteConfig = argv[i];
        } else if (a == "--clock") {
            if (++i >= argc || !(clock = platform::ClockSetting::Parse(argv[i])))
                return Usage("--clock needs YYYY-MM-DD[THH:MM[:SS]][Z|+HH:MM|-HH:MM]");
        } else if (a == "--camera") {
            if (++i >= argc) return Usage("--camera needs v4l2, none or synthetic[:KEY=VALUE,...]");
            const std::string_view c = argv[i];
            std::string error;
            if (c == "v4l2") {
                cameras = std::make_shared<platform::V4l2CameraSystem>();
            } else if (c == "none") {
                cameras = nullptr;
            } else if (auto settings = platform::SyntheticCameraSettings::Parse(c, error)) {
                cameras = std::make_shared<platform::SyntheticCameraSystem>(std::move(*settings));
            } else {
                return Usage("--camera: " + (c.starts_with("synthetic") ? error : "needs v4l2, none or synthetic[:KEY=VALUE,...]"));
            }
        } else if (a == "--export-progress" || a == "--import-progress") {
            if (++i >= argc || std::string_view(argv[i]).empty()) return Usage(std::string(a) + " needs a file");
            (a == "--export-progress" ? exportProgress : importProgress) = argv[i];
            if (!exportProgress.empty() && !importProgress.empty())
                return Usage("--export-progress and --import-progress go one at a time");
        } else if (a == "--print-sheet") {
            PrintRequest r;
            if (i + 3 >= argc || !ParseCount(argv[i + 1], r.category) || !ParseCount(argv[i + 2], r.index) ||
                std::string_view(argv[i + 3]).empty())
                return Usage("--print-sheet needs CATEGORY INDEX FILE.pdf");
            r.file = argv[i + 3];
            i += 3;
            printSheet = r;
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            return Usage("unknown option " + std::string(a));
        }
    }
    if (sdl.headless && !sizeGiven) {
        // Headless frames are drawn at the reference canvas size, so screenshots match it.
        sdl.width = 1080;
        sdl.height = 1920;
    }
    if (!scriptFile.empty()) {
        platform::ScriptError err;
        sdl.script = platform::Script::Load(scriptFile, &err);
        if (!sdl.script) {
            if (err.line > 0)
                std::cerr << scriptFile << ":" << err.line << ": " << err.message << "\n";
            else
                std::cerr << "pixelart: " << err.message << "\n";
            return 2;
        }
    }
    // A bare headless run has nothing to end it; it shows one second and stops.
    if (sdl.headless && !sdl.script && frames < 0) frames = 60;

    // Before anything reads the date: the platforms keep a clock already set.
    if (clock) clock->Install();

    std::unique_ptr<engine::DataFolderLock> lock;
    try {
        engine::DataFolder::Init(argc, argv);
        engine::Application::SetPersistentDataPath(engine::DataFolder::Path().string());
        lock = engine::DataFolderLock::Acquire(engine::DataFolder::Path());
    } catch (const engine::StorageError& ex) {
        std::cerr << "pixelart: " << ex.what() << "\n";
        return 1;
    }

    if (printSheet) {
        engine::SettingsStore::OpenDefault();
        app::Language::LoadStoredLanguage();
        const app::print_sheet::Source source =
            app::print_sheet::LoadPicture(static_cast<int>(std::min(printSheet->category, 1LL << 30)), static_cast<int>(std::min(printSheet->index, 1LL << 30)));
        if (!source.record) {
            std::cerr << "pixelart: " << source.error << "\n";
            return 1;
        }
        try {
            const std::vector<std::uint8_t> pdf = platform::MakePrintSheetPdf(
                *source.record, source.title, app::print_sheet::PaperForEnvironment([](const char* name) { return std::getenv(name); }));
            engine::WriteFileAtomic(printSheet->file, pdf);
        } catch (const std::exception& ex) {
            std::cerr << "pixelart: the print sheet could not be written: " << ex.what() << "\n";
            return 1;
        }
        std::cout << "pixelart: wrote the print sheet of \"" << source.title << "\" (" << source.record->width << " x "
                  << source.record->height << " cells) to " << printSheet->file << "\n";
        return 0;
    }

    if (!exportProgress.empty() || !importProgress.empty()) {
        engine::SettingsStore::OpenDefault();
        const app::backup::TransferResult r =
            exportProgress.empty() ? app::backup::ImportProgress(engine::DataFolder::Path(), importProgress)
                                   : app::backup::ExportProgress(engine::DataFolder::Path(), exportProgress);
        (r.ok ? std::cout : std::cerr) << "pixelart: " << r.message << "\n";
        return r.ok ? 0 : 1;
    }

    // Asked to end (a logout, `kill`, Ctrl+C), the run stops between frames and saves as it does
    // when the window closes.
    platform::InstallTerminationHandlers();
    // The device library is there before the first scene, which reads the device language.
    platform::DesktopSide desktop(sdl.headless);
    sdl.loopStarts = [&desktop](std::function<void()> rumble, std::function<bool(const std::string&)> clipboard) {
        desktop.LoopStarts(std::move(rumble), std::move(clipboard));
    };
    sdl.loopEnds = [&desktop] { desktop.LoopEnds(); };
    std::unique_ptr<engine::Platform> platform = platform::CreateSdlPlatform(sdl);
    engine::Engine engine;
    engine::SettingsStore::OpenDefault();
    if (engine::SettingsStore::Current().unreadable())
        app::UserNotice::TellWhenShown([] { return app::SaveRetry::KeptText(); });
    // A language chosen earlier stays in force whatever the device says now.
    app::Language::LoadStoredLanguage();
    // Nobody watches a headless run, so its consent answer comes at once.
    app::GDPRBridge::Install(std::make_shared<platform::DesktopConsentLibrary>(
        consent, sdl.headless ? std::chrono::milliseconds(0) : std::chrono::milliseconds(400)));
    // The photo picker uses the desktop's file dialog; a script answers it itself (`pick`).
    auto scriptDialogs = std::make_shared<platform::ScriptFileDialogs>();
    if (sdl.script)
        app::FileDialogs::Install(scriptDialogs);
    else
        app::FileDialogs::Install(std::make_shared<platform::DesktopFileDialogs>());
    engine::CameraSystem::Install(cameras);
    // Analytics stay in local files; reminders are shown by the companion program, which only
    // a run in the window starts.
    platform::InstallDesktopServices(engine::DataFolder::Path(), remoteConfig, !sdl.headless);
    app::RegisterAppScenes();
    engine::SceneManager::AddSceneLoaded([](const engine::SceneInfo& scene) { engine::Log::Info("scene {} is up", scene.name); });
    platform::ScriptPlayer::SetOpenPictureHandler([](int category, int index) -> std::optional<std::string> {
        app::AllCategoriesController* gallery = app::AllCategoriesController::allCategoriesController;
        // The gallery builds as it first shows, once the screens have settled; the start-up
        // screens on the way answer as for a returning user.
        if (!app::PassStartUpScreens() || !gallery || !gallery->built()) return std::nullopt;
        // A user leaves the board through back before opening another picture, so the board
        // saves into its own slot and no list changes by the opening.
        if (app::PixelArt* board = app::PixelArt::pixelArt; board && board->IsShown()) {
            if (app::HeaderController* header = app::HeaderController::headerController) header->OpenLastActiveScreen();
            return std::nullopt;
        }
        return gallery->OpenPictureByCode(category, index);
    });
    platform::ScriptPlayer::SetReadyHandler([] { return app::PassStartUpScreens(); });
    platform::ScriptPlayer::SetDeviceCallHandler([](const std::string& name, const std::string& argument) -> std::optional<std::string> {
        app::CommunicationController* bridge = app::CommunicationController::communicationController;
        if (!bridge) return std::nullopt;  // the bridge wakes after the consent step
        if (!bridge->CallEntryPoint(name, argument)) return "no entry point named " + name;
        return std::string();
    });
    platform::ScriptPlayer::SetPickHandler([scriptDialogs](const std::optional<std::string>& path) -> std::optional<std::string> {
        if (!scriptDialogs->Answer(path)) return std::nullopt;  // no picker open yet
        return std::string();
    });
    // A file dropped on the window becomes a photo on the create-picture screen.
    platform::ScriptPlayer::SetDropHandler([](const std::string& path) -> std::optional<std::string> {
        if (!app::CreatePictureScreenController::OpenPhotoFile(path)) return std::nullopt;
        return std::string();
    });
    platform::SetStateDescriber(app::DescribeShellState);
    engine::SceneManager::LoadScene(0);
    if (std::string failure = engine::SceneManager::buildFailure(); !failure.empty()) {
        std::cerr << "pixelart: cannot start: " << failure << "\n";
        return 1;
    }
    // A scene built later (a change of language) that fails ends the run the same way.
    engine.AddHook(engine::FramePhase::EndOfFrame, [] {
        if (!engine::SceneManager::buildFailure().empty()) engine::Application::Quit();
    });

    // A window about to close saves the board while the notice can still be shown, and stays a
    // moment when the save failed; a run without a window tells it in the log and exit code.
    engine::Application::SetQuitHook([] {
        if (app::PixelArt* board = app::PixelArt::pixelArt.get()) board->SaveNow();
        if (app::SaveRetry::pending().empty()) return 0.0;
        app::UserNotice::Tell(app::SaveRetry::QuitFailedText());
        return 4.0;
    });
    // Progress sync through the user's own WebDAV server, when settings name one.
    app::backup::SyncService::Install(std::make_shared<platform::CurlDavClient>(), std::make_shared<platform::LibsecretStore>());
    engine.AddHook(engine::FramePhase::EndOfFrame, [] {
        if (app::backup::SyncService* sync = app::backup::SyncService::Get()) sync->OnFrame();
    });

    engine::RunOptions run;
    run.maxFrames = frames;
    int code = platform->Run(engine, run);
    engine::Application::SetQuitHook(nullptr);
    // A quit drops every transfer at once rather than waiting on a slow server.
    app::backup::SyncService::Install(nullptr, nullptr);
    const bool unsaved = !app::SaveRetry::pending().empty();
    if (unsaved) {
        engine::Log::Error("closing with progress not saved: {}", app::SaveRetry::kQuitFailedText);
        std::cerr << "pixelart: " << app::SaveRetry::kQuitFailedText << "\n";
    }
    engine::Log::Info("{} run ended after {} frames", platform->name(), engine::Time::frameCount);
    app::GDPRBridge::Install(nullptr);
    app::FileDialogs::Install(nullptr);
    engine::CameraSystem::Install(nullptr);
    // Most settings are saved as they are written; this catches any that were not.
    engine::SettingsStore::TrySave();
    if (std::string failure = engine::SceneManager::buildFailure(); !failure.empty()) {
        // The main scene is built after the start-up screens; failing before it ever came up
        // is still failing to start.
        std::cerr << "pixelart: " << (app::LoaderController::FirstEntryInMainScene ? "cannot start: " : "") << failure << "\n";
        return 1;
    }
    if (int sig = platform::TerminationSignal()) {
        engine::Log::Info("ended by signal {} {}", sig, unsaved ? "without saving all progress" : "after saving");
        return 128 + sig;
    }
    return code == 0 && unsaved ? 1 : code;
}
