// The real binary in a window under Xvfb, walked the way a person moves through the shell:
// gallery, side menu, credits, back, settings, back; each step's state and screenshot kept.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/image_codec.hpp"
#include "tests/engine/io_temp_dir.hpp"
#include "tests/platform/returning_user.hpp"

namespace {

namespace fs = std::filesystem;

fs::path Binary() { return fs::path(PIXELART_BINARY_DIR) / "bin" / "pixelart"; }

// With exceptions switched off, a missing or broken file gives a discarded value here. Looking up
// a key in that value throws, which gtest reports as a failure of the test.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// A file that can't be opened reads as an empty string, so it is fit for use in a failure message.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the shell puts its buttons (reference units, top left), as the state lists them.
constexpr const char* kWalk = R"(ready
wait 0.5
state 0-tutorial.json
key back
frames 2
state 1-gallery.json
screenshot 1-gallery.png
tap 72 75
wait 0.5
state 2-menu.json
screenshot 2-menu.png
tap 300 370
wait 0.5
state 3-credits.json
screenshot 3-credits.png
key back
frames 2
state 4-back.json
tap 1008 75
wait 0.5
state 5-settings.json
screenshot 5-settings.png
key back
frames 2
state 6-back.json
quit
)";

TEST(ShellWindow, WalksGallerySideMenuCreditsSettingsAndBackUnderXvfb) {
    // The shell's `command -v` exits with something other than 0 when the program isn't found, and
    // the test is then skipped, not failed.
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed; the window walk needs it";
    engine_test::TempDir dir;
    dir.Write("walk.txt", kWalk);
    SeedReturningUser(dir / "data");
    // The cd comes first because the data folder, the script, the log and the files the script
    // names are all relative paths; they land in the temporary folder. `timeout 120` ends a walk
    // that hangs and exits with 124, which fails the check below, and -a lets xvfb-run pick a free
    // display number so runs side by side don't collide.
    const std::string cmd = "cd '" + dir.path().string() +
                            "' && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                            Binary().string() + "' --data-dir data --script walk.txt " + kPassStartUp + " > out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    // The rest reads files the walk should have written, so a bad exit stops the test here, with
    // the program's own output as the message.
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << ReadAll(dir / "out.txt");

    EXPECT_EQ(ReadJson(dir / "0-tutorial.json")["tutorial_step"], 0) << "the first entry opens the tutorial";
    auto gallery = ReadJson(dir / "1-gallery.json");
    // The first "key back" of the walk has left the tutorial. A missing key passes as well, since
    // looking it up in a non-const object adds it as null.
    EXPECT_TRUE(gallery["tutorial_step"].is_null());
    EXPECT_FALSE(gallery["tabs"].empty());
    EXPECT_FALSE(gallery["tiles"].empty());
    EXPECT_EQ(gallery["screen"], "gallery");
    EXPECT_EQ(gallery["side_menu"], false);
    auto menu = ReadJson(dir / "2-menu.json");
    EXPECT_EQ(menu["side_menu"], true);
    auto credits = ReadJson(dir / "3-credits.json");
    EXPECT_EQ(credits["screen"], "credits");
    EXPECT_EQ(credits["side_menu"], false) << "the drawer closes after its item";
    EXPECT_EQ(ReadJson(dir / "4-back.json")["screen"], "gallery");
    auto settings = ReadJson(dir / "5-settings.json");
    // Compared as a whole array, so a second dialog open at the same time would fail too.
    EXPECT_EQ(settings["dialogs"], nlohmann::json::array({"settings"}));
    auto back = ReadJson(dir / "6-back.json");
    EXPECT_TRUE(back["dialogs"].empty());
    EXPECT_EQ(back["screen"], "gallery");

    // A screenshot passes when it decodes to an image with some width; what it shows is not
    // compared.
    for (const char* shot : {"1-gallery.png", "2-menu.png", "3-credits.png", "5-settings.png"}) {
        SCOPED_TRACE(shot);
        engine::DecodedImage img = engine::LoadImageFile(dir / shot);
        EXPECT_GT(img.width, 0);
    }
    // Kept for a person to look at when asked for.
    if (const char* keep = std::getenv("PIXELART_KEEP_WALK"))
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".png") fs::copy_file(e.path(), fs::path(keep) / e.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace
