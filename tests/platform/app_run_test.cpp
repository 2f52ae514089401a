// The app's main scene as `pixelart` builds it, driven by run scripts: in process on the virtual
// clock, through the real binary headless, and through the real window under Xvfb.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/pixel_art.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/node.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/contrast.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"
#include "platform/headless/script.hpp"
#include "tests/platform/returning_user.hpp"
#include "platform/sdl/sdl_input.hpp"

namespace {

using app::ColoringControll;
using app::OneField;
using app::PixelArt;

struct Target {
    float x = 0, y = 0;  // reference canvas, top-left origin
    engine::Color color;
    OneField cell;
};

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::Reset();
        PixelArt::blockPanAndZoom = PixelArt::photoIsFinished = false;
        ColoringControll::smallOrthograficSize = false;
        runner.emplace(1080, 1920);
        runner->UseTempDataDir();
        engine::SceneManager::Register("MainScene", app::BuildMainScene);
        engine::SceneManager::LoadScene("MainScene");
        runner->RunFrames(30);
        // The app opens on the gallery; the runs below start on the first picture, as the
        // binary's scripts do with `open 0 0`.
        ASSERT_TRUE(app::AllCategoriesController::allCategoriesController);
        ASSERT_EQ(app::AllCategoriesController::allCategoriesController->OpenPictureByCode(0, 0), "");
        runner->RunFrames(2);
        ASSERT_NE(PixelArt::pixelArt, nullptr);
        ASSERT_NE(ColoringControll::coloringControll, nullptr);
    }
    void TearDown() override {
        runner.reset();
        engine::SettingsStore::Reset();
    }

    ColoringControll& control() { return *ColoringControll::coloringControll; }

    // The uncolored cell of the active number (or of another one) nearest the middle of the screen.
    Target CellOfActiveNumber(bool active = true) {
        Target best;
        float bestD = 1e30f;
        const auto& grid = PixelArt::pixelArt->fieldMatrix;
        for (int x = 0; x < grid.width(); ++x)
            for (int y = 0; y < grid.height(); ++y) {
                OneField f = grid.At(x, y);
                if (!f || f.IsFieldFinished() || (f.ReturnColorOfPixel() == ColoringControll::activeColor) != active) continue;
                engine::Vector2 s = control().panCamera->WorldToScreenPoint(PixelArt::pixelArt->WorldPositionOf(x, y)).xy();
                float d = engine::Vector2::Distance(s, {540, 960});
                if (d < bestD) {
                    bestD = d;
                    best = {s.x, 1920.0f - s.y, PixelArt::pixelArt->ReturnActiveMat(f.ReturnColorOfPixel())->color(), f};
                }
            }
        return best;
    }

    bool Play(const std::string& text) {
        platform::ScriptError err;
        auto script = platform::Script::Parse(text, &err);
        EXPECT_TRUE(script) << err.message;
        if (!script) return false;
        platform::ScriptPlayer player(*script);
        bool ok = platform::PlayScript(*runner, player);
        EXPECT_TRUE(ok) << "line " << player.error().line << ": " << player.error().message;
        return ok;
    }

    std::optional<platform::HeadlessRunner> runner;
};

std::string TapScript(const Target& t, const std::filesystem::path& shot) {
    std::ostringstream s;
    // The start-up screens pass by themselves in a few seconds; the app then opens on the gallery
    // with the tutorial of the first entry over it, which the back key closes.
    s << "wait 5\nframes 30\nkey back\nframes 2\nopen 0 0\nframes 2\ntap " << t.x << " " << t.y << "\nframes 10\nscreenshot " << shot.string() << "\nquit\n";
    return s.str();
}

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::filesystem::path Binary() { return std::filesystem::path(PIXELART_BINARY_DIR) / "bin" / "pixelart"; }

// Runs the app binary on a script; the exit code, with its output kept in the folder.
int RunApp(const std::filesystem::path& dir, const std::string& script, const std::string& prefix,
           const std::string& extra, bool returningUser = true) {
    std::ofstream(dir / "run.txt") << script;
    if (returningUser) SeedReturningUser(dir / "data");
    std::string cmd = "cd " + Quoted(dir) + " && SDL_AUDIODRIVER=dummy timeout 120 " + prefix + " " + Quoted(Binary()) +
                      " --data-dir " + Quoted(dir / "data") + " --script run.txt " + (returningUser ? kPassStartUp : "") + " " + extra + " > out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string Output(const std::filesystem::path& dir) {
    std::ifstream in(dir / "out.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The screenshot shows the tapped cell in its palette color, and is not a blank window.
void ExpectCellColored(const std::filesystem::path& png, const Target& t) {
    auto img = engine::LoadImageFile(png);
    ASSERT_GT(img.width, 0);
    int x = static_cast<int>(t.x / 1080.0f * static_cast<float>(img.width));
    int y = static_cast<int>(t.y / 1920.0f * static_cast<float>(img.height));
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4];
    auto want = t.color.ToBytes();
    EXPECT_NEAR(p[0], want.r, 6) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], want.g, 6);
    EXPECT_NEAR(p[2], want.b, 6);
    std::set<std::uint32_t> colors;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 97)
        colors.insert(static_cast<std::uint32_t>(img.rgba[i]) << 16 | img.rgba[i + 1] << 8 | img.rgba[i + 2]);
    EXPECT_GT(colors.size(), 8u) << "the screenshot looks blank";
}

TEST_F(AppRun, ScriptedTapColorsACellOfTheActiveNumber) {
    Target t = CellOfActiveNumber();
    ASSERT_TRUE(t.cell);
    Play("tap " + std::to_string(t.x) + " " + std::to_string(t.y) + "\nframes 5\n");
    EXPECT_TRUE(t.cell.IsFieldFinished());
}

TEST_F(AppRun, ScriptedPinchZoomsAndADragPansTheBoardCamera) {
    const float start = control().PanCameraSize();
    Play("pinch 540 900 2.5\nframes 5\n");
    const float zoomed = control().PanCameraSize();
    EXPECT_LT(zoomed, start * 0.8f);
    const engine::Vector3 before = control().PanCameraPosition();
    // The board follows the finger: the camera moves the other way.
    Play("down 0 540 900\nframes 2\nmove 0 640 1000\nframes 2\nmove 0 740 1100\nframes 2\nup 0\nframes 3\n");
    const engine::Vector3 after = control().PanCameraPosition();
    EXPECT_LT(after.x, before.x - 0.01f);
    EXPECT_GT(after.y, before.y + 0.01f);
    EXPECT_FLOAT_EQ(control().PanCameraSize(), zoomed);
    // Pinching back out stops at the whole picture, where the board cannot be moved at all.
    Play("pinch 540 900 0.2\nframes 5\npinch 540 900 0.2\nframes 5\n");
    EXPECT_FLOAT_EQ(control().PanCameraSize(), start);
    EXPECT_FLOAT_EQ(control().maxOrtographicSize, start);
    EXPECT_NEAR(control().PanCameraPosition().x, 0.0f, 1e-4f);
}

TEST_F(AppRun, MouseWheelZoomsTheBoardLikeAPinch) {
    // The desktop input: wheel notches over the board, fed through the SDL translation.
    platform::SdlInput input;
    input.SetGeometry(2.0f, 2.0f, 1080, 1920);
    auto feed = [&](const SDL_Event* e) {
        engine::InputEvents ev;
        if (e) input.Handle(*e, ev);
        input.Tick(runner->realtime(), ev);
        for (const auto& p : ev.pointers) {
            if (p.kind == engine::PointerEvent::Kind::Down) runner->TouchDown(p.id, p.position.x, p.position.y);
            if (p.kind == engine::PointerEvent::Kind::Move) runner->TouchMove(p.id, p.position.x, p.position.y);
            if (p.kind == engine::PointerEvent::Kind::Up) runner->TouchUp(p.id);
        }
        runner->Step();
    };
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 270;
    move.motion.y = 450;
    feed(&move);
    const float start = control().PanCameraSize();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 3;
    wheel.wheel.preciseY = 3;
    for (int i = 0; i < 4; ++i) {
        feed(&wheel);
        feed(nullptr);
    }
    for (int i = 0; i < 30; ++i) feed(nullptr);  // the wheel goes idle and the fingers lift
    EXPECT_FALSE(input.pinchActive());
    EXPECT_LT(control().PanCameraSize(), start * 0.8f);
}

TEST_F(AppRun, HeadlessBinaryPlaysTheScriptAndItsScreenshotShowsTheColoredCell) {
    Target t = CellOfActiveNumber();
    ASSERT_TRUE(t.cell);
    const auto dir = runner->UseTempDataDir() / "headless";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(RunApp(dir, TapScript(t, dir / "shot.png"), "", "--headless"), 0) << Output(dir);
    ExpectCellColored(dir / "shot.png", t);
}

TEST_F(AppRun, WindowUnderXvfbPlaysTheScriptAndItsScreenshotShowsTheColoredCell) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed; the window smoke test needs it";
    Target t = CellOfActiveNumber();
    ASSERT_TRUE(t.cell);
    const auto dir = runner->UseTempDataDir() / "window";
    std::filesystem::create_directories(dir);
    // The display libraries (X, D-Bus, GL) keep memory until exit; sanitizer builds must not
    // count that against the app, whose own leaks the headless runs check.
    int rc = RunApp(dir, TapScript(t, dir / "shot.png"),
                    "env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24'", "");
    ASSERT_EQ(rc, 0) << Output(dir);
    ExpectCellColored(dir / "shot.png", t);
}

// A first start as a user goes through it: the age wheel turned off its placeholder and
// confirmed, the app's own consent form accepted, the loader, and the gallery.
void ExpectFirstStartReachesTheGallery(const std::filesystem::path& dir, const std::string& prefix, const std::string& extra,
                                       int loaderSeconds) {
    const std::string script =
        "frames 5\n"
        "down 0 540 1180\nwait 1.5\nup 0\nwait 1.5\n"  // hold the wheel's down arrow
        "tap 540 1504\nwait 2\n"                          // confirm the year
        "tap 540 1504\nwait " + std::to_string(loaderSeconds) + "\n"  // accept the form; the loader runs
        "screenshot " + (dir / "gallery.png").string() + "\nquit\n";
    ASSERT_EQ(RunApp(dir, script, prefix, extra, false), 0) << Output(dir);
    const std::string out = Output(dir);
    for (const char* scene : {"ConsentScene", "BridgeScene", "LoaderScene", "MainScene"})
        EXPECT_NE(out.find(std::string("scene ") + scene + " is up"), std::string::npos) << scene << "\n" << out;
    EXPECT_NE(out.find("analytics event ftu1_step1_loading_scr_imp"), std::string::npos);
    engine::SettingsStore::Open(dir / "data" / "settings.json");
    EXPECT_GE(engine::SettingsStore::GetInt("userAgePrefsKey", -1), 14);
    EXPECT_EQ(engine::SettingsStore::GetInt("prefsKeyCustomGdprFormAccepted", 0), 1);
    EXPECT_EQ(engine::SettingsStore::GetInt("NUMBER_OF_ENTRIES_IN_APP", 0), 1);
    engine::SettingsStore::Reset();
    // The loader has closed: the top of the screen is not its purple gradient.
    auto img = engine::LoadImageFile(dir / "gallery.png");
    ASSERT_GT(img.width, 0);
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(img.width) * 4 + 4) * 4];
    EXPECT_FALSE(p[2] > 200 && p[0] < 160) << "still the loader's colour: " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

TEST_F(AppRun, AFirstStartGoesThroughAllFourScenesToTheGalleryHeadless) {
    const auto dir = runner->UseTempDataDir() / "first";
    std::filesystem::create_directories(dir);
    ExpectFirstStartReachesTheGallery(dir, "", "--headless", 5);
}

TEST_F(AppRun, AFirstStartGoesThroughAllFourScenesToTheGalleryInTheWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed; the window smoke test needs it";
    const auto dir = runner->UseTempDataDir() / "first-window";
    std::filesystem::create_directories(dir);
    // Real time on a busy machine (or a sanitizer build) can be slow: the loader gets longer.
    ExpectFirstStartReachesTheGallery(dir, "env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24'", "", 12);
}

// The consent scene is built before the first frame, so the device language must be known by then.
TEST_F(AppRun, TheConsentScreensOfAFirstStartSpeakTheDesktopLanguage) {
    const struct {
        const char* language;
        const char* confirm;
        const char* accept;
    } cases[] = {{"ja_JP.UTF-8", "確認", "同意する"}, {"de", "Bestätigen", "Akzeptieren"}, {"C", "Confirm", "Accept"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto dir = runner->UseTempDataDir() / (std::string("consent-") + c.language);
        std::filesystem::create_directories(dir);
        const std::string script = "frames 5\ndown 0 540 1180\nwait 1.5\nup 0\nwait 1.5\nstate age.json\n"
                                   "tap 540 1504\nwait 2\nstate form.json\nquit\n";
        const std::string env = std::string("env LANGUAGE= LC_ALL= LC_MESSAGES= LANG=") + c.language;
        ASSERT_EQ(RunApp(dir, script, env, "--headless", false), 0) << Output(dir);
        const auto read = [&](const char* name) {
            std::ifstream in(dir / name);
            return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        };
        EXPECT_NE(read("age.json").find(std::string("\"text\": \"") + c.confirm + "\""), std::string::npos) << read("age.json");
        EXPECT_NE(read("form.json").find(std::string("\"text\": \"") + c.accept + "\""), std::string::npos) << read("form.json");
    }
}

TEST_F(AppRun, PressOnAnotherNumberVibratesAsALogLineOnTheDesktop) {
    Target t = CellOfActiveNumber(false);
    ASSERT_TRUE(t.cell);
    const auto dir = runner->UseTempDataDir() / "vibrate";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(RunApp(dir, TapScript(t, dir / "shot.png"), "", "--headless"), 0) << Output(dir);
    EXPECT_NE(Output(dir).find("] vibrate"), std::string::npos) << Output(dir);
}

TEST_F(AppRun, MalformedScriptStopsTheBinaryWithTheLineNumber) {
    const auto dir = runner->UseTempDataDir() / "bad";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(RunApp(dir, "frames 2\ntap 10\n", "", "--headless"), 2);
    EXPECT_NE(Output(dir).find("run.txt:2: expected tap X Y"), std::string::npos) << Output(dir);
}

TEST_F(AppRun, OpeningAPictureThatDoesNotExistEndsTheRunWithTheLine) {
    const auto dir = runner->UseTempDataDir() / "open";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(RunApp(dir, "open 0 1\nopen 9 99999\nquit\n", "", "--headless"), 1);
    EXPECT_NE(Output(dir).find("script line 2: no picture at category 9, index 99999"), std::string::npos) << Output(dir);
}

// What the board's palette shows, as a script reads it: every number still to color in bar
// order, its uncolored cells' shade and the number's colour there, readable at 4.5:1.
TEST_F(AppRun, TheStateListsThePaletteWithReadableLabels) {
    const auto dir = runner->UseTempDataDir() / "palette";
    std::filesystem::create_directories(dir);
    const auto state = dir / "state.json";
    ASSERT_EQ(RunApp(dir, "open 0 0\nstate " + state.string() + "\nquit\n", "", "--headless"), 0) << Output(dir);
    std::ifstream in(state);
    const nlohmann::json doc = nlohmann::json::parse(in);
    const auto& palette = doc.at("palette");
    ASSERT_FALSE(palette.empty()) << doc.dump();
    auto color = [](const std::string& hex) {
        const unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
        return engine::Color::FromBytes({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255});
    };
    int previous = -1;
    for (const auto& e : palette) {
        EXPECT_GT(e.at("number").get<int>(), previous) << "bar order";
        previous = e.at("number").get<int>();
        EXPECT_GT(e.at("remaining").get<int>(), 0);
        EXPECT_GE(engine::ContrastRatio(color(e.at("shade")), color(e.at("label"))), 4.5f) << e.dump();
    }
    EXPECT_EQ(palette[0].at("label"), "#4A2FD0") << "the chosen number";
}

// `open` while a picture was on the board copied that picture into the slot it named and saved
// it there: both pictures' progress was gone at the next start.
TEST_F(AppRun, OpeningAPictureFromTheBoardLeavesItFirstAndChangesNoList) {
    const auto dir = runner->UseTempDataDir() / "reopen";
    std::filesystem::create_directories(dir);
    const auto state = dir / "state.json";
    ASSERT_EQ(RunApp(dir, "ready\nkey back\nframes 2\nopen 0 0\nframes 5\nopen 0 1\nframes 5\nstate " + state.string() + "\nquit\n", "",
                     "--headless"),
              0)
        << Output(dir);
    std::ifstream in(state);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\"screen\": \"board\""), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("\"index\": 1"), std::string::npos) << text.substr(0, 300);

    engine::DataFolder::Set(dir / "data");
    app::Utils utils;
    const auto builtIn = utils.GetDataFromResourcesBYTES("Animals");
    ASSERT_TRUE(builtIn);
    ASSERT_TRUE(utils.CheckIfBYTESExists("Animals")) << "leaving the first picture saved its list";
    const app::PixelArtPhotoHolderMulti saved = utils.GetDataFromSavedBYTES("Animals");
    ASSERT_GE(saved.newHolder.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(saved.newHolder[i] && builtIn->newHolder[i]);
        EXPECT_TRUE(app::SamePicture(*saved.newHolder[i], *builtIn->newHolder[i])) << "each slot keeps its own picture";
    }
    engine::DataFolder::Set(runner->UseTempDataDir());
}

TEST_F(AppRun, TheWinterEventTabShowsInDecemberAndNotInJuly) {
    struct Case {
        const char* clock;
        bool winterTab;
    } cases[] = {{"2026-12-23T18:00", true}, {"2027-01-06T23:59+10:00", true}, {"2027-01-07T00:01+10:00", false}, {"2026-07-15T12:00", false}};
    for (const Case& c : cases) {
        const auto dir = runner->UseTempDataDir() / (std::string("clock") + std::string(c.clock).substr(0, 16).replace(13, 1, "-"));
        std::filesystem::create_directories(dir);
        const auto state = dir / "state.json";
        ASSERT_EQ(RunApp(dir, "open 0 0\nstate " + state.string() + "\nquit\n", "", std::string("--headless --clock ") + c.clock), 0)
            << Output(dir);
        std::ifstream in(state);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto tabs = text.find("\"tabs\"");
        ASSERT_NE(tabs, std::string::npos) << text;
        const std::string list = text.substr(tabs, text.find(']', tabs) - tabs);
        EXPECT_EQ(list.find("\"Christmas\"") != std::string::npos, c.winterTab) << c.clock << ": " << list;
        EXPECT_NE(list.find("\"Animals\""), std::string::npos) << list;
    }
    EXPECT_EQ(std::system((Quoted(Binary()) + " --headless --clock 2026-02-30 > /dev/null 2>&1").c_str()) >> 8, 2);
}

}  // namespace

namespace {

// A PNG dropped on the app becomes a picture of the user's own: the create-picture screen opens
// in photo mode, the take-photo button makes the picture and it opens on the board; My Works
// lists it, and it is kept among the own pictures, so the next start opens it again by its code.
TEST_F(AppRun, ADroppedPngBecomesAMyWorksPictureThatTheNextStartStillHas) {
    const auto dir = runner->UseTempDataDir() / "drop";
    std::filesystem::create_directories(dir);
    engine::Texture2D photo(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            photo.SetPixel32(x, y, x < 60 ? engine::Color::Bytes{200, 40, 40, 255} : engine::Color::Bytes{40, 60, 200, 255});
    engine::WriteFileAtomic(dir / "photo.png", photo.EncodeToPNG());
    auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string script = "ready\nkey back\nframes 2\ndrop " + (dir / "photo.png").string() + "\nframes 10\nstate " +
                               (dir / "create.json").string() + "\ntap 540 1508\nframes 20\nstate " + (dir / "board.json").string() +
                               "\nkey back\nframes 5\ntap 675 1836\nframes 5\nstate " + (dir / "works.json").string() + "\nquit\n";
    ASSERT_EQ(RunApp(dir, script, "", "--headless --camera synthetic:count=1"), 0) << Output(dir);
    EXPECT_NE(read("create.json").find("\"screen\": \"create_picture\""), std::string::npos) << read("create.json");
    const std::string board = read("board.json");
    EXPECT_NE(board.find("\"screen\": \"board\""), std::string::npos) << board;
    EXPECT_NE(board.find("\"category\": 100"), std::string::npos) << board;
    EXPECT_NE(Output(dir).find("took a 40 x 40 photo"), std::string::npos) << Output(dir);
    const std::string works = read("works.json");
    EXPECT_NE(works.find("\"screen\": \"my_works\""), std::string::npos) << works;
    EXPECT_NE(works.find("\"customImage0\""), std::string::npos) << works;

    ASSERT_EQ(RunApp(dir, "open 100 0\nstate " + (dir / "again.json").string() + "\nquit\n", "", "--headless --camera none"), 0)
        << Output(dir);
    EXPECT_NE(read("again.json").find("\"category\": 100"), std::string::npos) << read("again.json");
}

}  // namespace

namespace {

// Two pictures colored one after the other with the tornado, then My Works: the binary lists
// both, the last one edited first.
TEST_F(AppRun, MyWorksListsTheStartedPicturesNewestFirst) {
    const auto dir = runner->UseTempDataDir() / "myworks";
    std::filesystem::create_directories(dir);
    const auto state = dir / "state.json";
    const std::string tornado = "frames 10\ntap 675 1600\nframes 5\ntap 540 800\nwait 4\nkey back\nwait 1\n";
    // The tutorial of the first entry goes first, so the back key leaves the board.
    ASSERT_EQ(RunApp(dir, "ready\nkey back\nframes 2\nopen 0 3\n" + tornado + "open 1 0\n" + tornado + "tap 675 1830\nwait 1\nstate " + state.string() + "\nquit\n",
                     "", "--headless"),
              0)
        << Output(dir);
    std::ifstream in(state);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("\"screen\": \"my_works\""), std::string::npos) << text.substr(0, 200);
    const auto anime = text.find("\"name\": \"Anime0\""), animals = text.find("\"name\": \"Animals3\"");
    ASSERT_NE(anime, std::string::npos) << text;
    ASSERT_NE(animals, std::string::npos) << text;
    EXPECT_LT(anime, animals) << "the later edit comes first";
}

}  // namespace

namespace {

// One cell left of a picture of the user's own, far from the middle: the find button takes the
// camera there, and a tap on the middle of the board colors it and finishes the picture.
TEST_F(AppRun, FindTakesTheCameraToTheLastCellAndATapOnTheMiddleColorsIt) {
    const auto dir = runner->UseTempDataDir() / "find";
    std::filesystem::create_directories(dir / "data");
    auto record = std::make_shared<app::PixelArtPhotoHolder>();
    record->width = record->height = 30;
    record->colors = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}};
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y) {
            record->fields.push_back(static_cast<std::int16_t>(x < 15 ? 0 : 1));
            record->isColored.push_back(x == 27 && y == 3 ? 0 : 1);
        }
    record->isStarted = record->isFromDevice = true;
    app::PixelArtPhotoHolderMulti list;
    list.newHolder = {record};
    ASSERT_NE(app::Utils::utils, nullptr);
    SeedReturningUser(dir / "data");
    engine::WriteFileAtomic(dir / "data" / (std::string(app::Utils::CUSTOM_PHOTOS_LIST) + ".dat"), app::Utils::utils->ToByteArray(list));
    auto read = [&](const char* name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    };

    // Where the find button is, as a script learns it.
    // The tutorial of the first entry goes first (the back key), as on every run of a user
    // who has not finished it.
    const std::string start = "ready\nkey back\nframes 2\nopen 100 0\nframes 5\n";
    ASSERT_EQ(RunApp(dir, start + "state " + (dir / "open.json").string() + "\nquit\n", "", "--headless"), 0) << Output(dir);
    const auto opened = read("open.json");
    ASSERT_EQ(opened.at("chosen"), 1) << opened.dump();
    EXPECT_EQ(opened.at("view"), (nlohmann::json{{"x0", 0}, {"y0", 0}, {"x1", 29}, {"y1", 29}}));
    ASSERT_EQ(opened.at("palette").size(), 1u);
    EXPECT_EQ(opened.at("palette")[0].at("remaining"), 1);
    float findX = -1, findY = -1;
    for (const auto& b : opened.at("buttons"))
        if (b.at("node") == "FindButton") {
            findX = b.at("rect").at("x").get<float>() + b.at("rect").at("w").get<float>() / 2;
            findY = b.at("rect").at("y").get<float>() + b.at("rect").at("h").get<float>() / 2;
        }
    ASSERT_GE(findX, 0) << "no find button on the board: " << opened.at("buttons").dump();
    // The middle of the board's view, on the same screen in this process.
    const engine::Vector3 middle = control().panCamera->WorldToScreenPoint(control().ViewMiddle());
    std::ostringstream script;
    script << start << "tap " << findX << " " << findY << "\nframes 30\nstate " << (dir / "found.json").string()
           << "\ntap " << middle.x << " " << 1920.0f - middle.y << "\nframes 5\nstate " << (dir / "colored.json").string() << "\nquit\n";
    ASSERT_EQ(RunApp(dir, script.str(), "", "--headless"), 0) << Output(dir);
    const auto found = read("found.json");
    const auto& view = found.at("view");
    EXPECT_TRUE(view.at("x0") <= 27 && 27 <= view.at("x1") && view.at("y0") <= 3 && 3 <= view.at("y1")) << view.dump();
    EXPECT_LT(view.at("x1").get<int>() - view.at("x0").get<int>(), 29) << "zoomed in: " << view.dump();
    EXPECT_EQ(read("colored.json").at("picture").at("percent"), 100) << read("colored.json").dump();
}

}  // namespace
