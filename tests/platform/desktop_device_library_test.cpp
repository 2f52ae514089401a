/*
 * Tests the desktop's answers to device questions and actions: language, installed apps, links,
 * clipboard, vibration and toasts. The library reaches the outside through replaceable functions,
 * so each test hands it a made-up environment or a recording callback and then looks at what
 * arrived. Input that is malformed or of the wrong kind has to be refused without reaching those
 * callbacks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/desktop/desktop_device_library.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace platform {
namespace {

DesktopDeviceLibrary WithEnvironment(std::map<std::string, std::string> env) {
    DesktopDeviceLibrary lib;
    // The map is held by a shared pointer inside the lambda, so the returned C strings stay valid
    // after this function ends and when the library object is copied or moved.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(env));
    lib.environment = [shared](const char* name) -> const char* {
        auto it = shared->find(name);
        return it == shared->end() ? nullptr : it->second.c_str();
    };
    lib.logLinksOnly = true;
    return lib;
}

TEST(DesktopDeviceLibrary, TheDeviceLanguageComesFromTheFirstLocaleVariableThatNamesOne) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* code;
    };
    // An earlier variable wins only if it names a language. With LC_ALL set to "C" the search goes
    // on to LC_MESSAGES and gives "sv", while LANGUAGE may hold a list, of which "pt_BR:en" gives
    // its first entry, "pt". When nothing names a language the code is empty.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANGUAGE", "pt_BR:en"}, {"LANG", "de_DE.UTF-8"}}, "pt"},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "de_DE"}}, "sv"},
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE"}}, "ja"},
        {{{"LANGUAGE", ""}, {"LANG", "POSIX"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WithEnvironment(c.env).ReturnDeviceLocalizationTwoLetterCode(), c.code);
}

TEST(DesktopDeviceLibrary, AnAppIsInstalledWhenItsDesktopEntryIsInAnXdgDataFolder) {
    engine_test::TempDir home, system;
    home.Write("share/applications/org.example.Painter.desktop", "[Desktop Entry]\n");
    system.Write("applications/com.example.viewer.desktop", "[Desktop Entry]\n");
    // One app is found through the user's data folder and the other through the system list, where
    // a relative entry standing first must not stop the search.
    auto lib = WithEnvironment({{"XDG_DATA_HOME", (home / "share").string()},
                                {"XDG_DATA_DIRS", "relative/ignored:" + system.path().string()}});
    EXPECT_TRUE(lib.IsPackageInstalled("org.example.Painter"));
    EXPECT_TRUE(lib.IsPackageInstalled("com.example.viewer"));
    EXPECT_FALSE(lib.IsPackageInstalled("com.example.missing"));
    // The id becomes part of a file name, so path separators, spaces, leading dots or dashes and
    // line ends are refused. The last one differs from an installed id only by its newline.
    for (const char* bad : {"", "-x", ".hidden", "a/../../etc/passwd", "a b", "a..b", "com.example.viewer\n"})
        EXPECT_FALSE(lib.IsPackageInstalled(bad)) << bad;
    EXPECT_FALSE(DesktopDeviceLibrary::IsPackageId(std::string(256, 'a')));
}

TEST(DesktopDeviceLibrary, OnlyWebAddressesAreOpenedAndOnlyPlainTextIsCopied) {
    DesktopDeviceLibrary lib = WithEnvironment({});
    for (const char* bad : {"file:///etc/passwd", "-e http://x", "javascript:alert(1)", "http://a b", "http://"})
        EXPECT_FALSE(lib.OpenUrl(bad)) << bad;
    EXPECT_TRUE(lib.OpenUrl("https://quillamon.example/privacy"));
    EXPECT_EQ(lib.links(), std::vector<std::string>{"https://quillamon.example/privacy"});

    std::string copied;
    lib.clipboard = [&](const std::string& t) {
        copied = t;
        return true;
    };
    lib.CopyTextToClipboard("#Quillamon\nline two");
    EXPECT_EQ(copied, "#Quillamon\nline two");
    // A control character such as the bell is refused although a newline was accepted above, and
    // so is text of 1048577 bytes, one over 1 MiB. The earlier copy must remain untouched.
    lib.CopyTextToClipboard(std::string("bell\a"));
    lib.CopyTextToClipboard(std::string((1 << 20) + 1, 'x'));
    EXPECT_EQ(copied, "#Quillamon\nline two");
}

TEST(DesktopDeviceLibrary, VibrationRumblesAndToastsReachTheOverlay) {
    DesktopDeviceLibrary lib = WithEnvironment({});
    int rumbles = 0;
    std::vector<std::string> shown;
    lib.rumble = [&] { ++rumbles; };
    lib.toast = [&](const std::string& m) { shown.push_back(m); };
    lib.Vibrate();
    lib.ToastMessage("Photo saved to gallery.");
    EXPECT_EQ(lib.vibrations(), 1u);
    EXPECT_EQ(rumbles, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"Photo saved to gallery."});
}

}  // namespace
}  // namespace platform
