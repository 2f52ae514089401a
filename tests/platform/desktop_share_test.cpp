// Sharing a picture on a desktop, which has no share sheet: saved to the pictures folder, put on
// the clipboard and shown in the file manager by helpers started with argument lists.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "platform/desktop/desktop_platform_services.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using Argv = std::vector<std::string>;

// A pretend desktop: a temporary home, its own environment and a starter that records instead of
// launching. The two callbacks hold this object's address, so a Desktop must stay where it was
// built; a copy's services would still read and write the first one's env and started.
struct Desktop {
    engine_test::TempDir dir;
    std::map<std::string, std::string> env;
    platform::DesktopPlatformServices services;
    std::vector<std::pair<Argv, std::filesystem::path>> started;

    explicit Desktop(std::vector<std::string> tools) {
        std::filesystem::create_directories(dir / "bin");
        for (const auto& t : tools) {
            // The unnamed stream closes at the end of its statement, so the script is complete
            // before chmod gives it the execute bit that a program on the PATH needs.
            std::ofstream(dir / "bin" / t) << "#!/bin/sh\nexit 0\n";
            ::chmod((dir / "bin" / t).c_str(), 0755);
        }
        // PATH names only the fake bin folder, so helpers installed on the machine running the
        // tests cannot change which ones are found.
        env["PATH"] = (dir / "bin").string();
        env["HOME"] = (dir / "home").string();
        // Looks the name up at each call, so a test can still add variables after construction. A
        // missing name gives nullptr, as getenv does, which keeps unset apart from empty.
        services.environment = [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        // Returning true reports a successful start, so sharing goes on as if the helper were
        // running.
        services.starter = [this](const Argv& argv, const std::filesystem::path& input) {
            started.emplace_back(argv, input);
            return true;
        };
        dir.Write("Photo.png", "picture bytes");
    }
    // Of these values, "PixelArt" comes back as the album folder and "PixelArt_10-30" as the file
    // name, giving Pictures/PixelArt/PixelArt_10-30.png under the home folder.
    app::PlatformServices::ShareRequest Request() {
        return {"Quillamon", "", (dir / "Photo.png").string(), "", "PixelArt", "PixelArt_10-30", {}};
    }
};

TEST(DesktopShare, SavesThePictureThenCopiesItAndShowsItsFolder) {
    struct Case {
        const char* what;
        std::vector<std::string> tools;
        std::map<std::string, std::string> env;
        std::vector<std::string> programs;  // started, in order
    };
    const Case cases[] = {
        {"X with xclip", {"xclip", "xdg-open"}, {{"DISPLAY", ":0"}}, {"xclip", "xdg-open"}},
        {"Wayland prefers wl-copy", {"xclip", "wl-copy", "xdg-open"}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {"wl-copy", "xdg-open"}},
        {"no display: no clipboard", {"xclip", "xdg-open"}, {}, {"xdg-open"}},
        {"nothing installed", {}, {{"DISPLAY", ":0"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop d(c.tools);
        for (const auto& [k, v] : c.env) d.env[k] = v;
        d.services.Share(d.Request());
        const std::filesystem::path saved = d.dir / "home" / "Pictures" / "PixelArt" / "PixelArt_10-30.png";
        // The picture has to be saved in each case, even with no display or no helper at all.
        ASSERT_TRUE(std::filesystem::is_regular_file(saved));
        std::vector<std::string> programs;
        for (const auto& [argv, input] : d.started) {
            programs.push_back(argv.front());
            // The two clipboard tools get the picture differently: wl-copy through the starter's
            // input path, xclip as the last argument after -i.
            if (argv.front() == "wl-copy") EXPECT_EQ(input, saved) << "wl-copy reads the picture from its input";
            if (argv.front() == "xclip") EXPECT_EQ(argv, (Argv{"xclip", "-selection", "clipboard", "-t", "image/png", "-i", saved.string()}));
            if (argv.front() == "xdg-open") EXPECT_EQ(argv, (Argv{"xdg-open", saved.parent_path().string()}));
        }
        // Comparing whole lists checks the order too, the clipboard before the file manager, and
        // that nothing else was started.
        EXPECT_EQ(programs, c.programs);
    }
}

TEST(DesktopShare, AHeadlessRunOnlyLogsWhatItWouldStartAndASecondShareGetsANewName) {
    Desktop d({"xclip", "xdg-open"});
    d.env["DISPLAY"] = ":0";
    d.services.logHelpersOnly = true;
    engine::ScopedLogCapture log;
    d.services.Share(d.Request());
    d.services.Share(d.Request());
    EXPECT_TRUE(d.started.empty());
    EXPECT_TRUE(log.Contains("would start: xclip -selection clipboard -t image/png -i "));
    EXPECT_TRUE(log.Contains("would start: xdg-open "));
    const std::filesystem::path album = d.dir / "home" / "Pictures" / "PixelArt";
    EXPECT_TRUE(std::filesystem::is_regular_file(album / "PixelArt_10-30.png"));
    // Both shares ask for the same name, so the second must step aside to " (2)" and leave the
    // first file in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(album / "PixelArt_10-30 (2).png"));
}

// A run killed between the copy and the link left a hidden ".saving-N" in the album for good.
TEST(DesktopShare, ASaveRemovesWhatKilledSavesLeftInTheAlbum) {
    Desktop d({});
    const std::filesystem::path album = d.dir / "home" / "Pictures" / "PixelArt";
    std::filesystem::create_directories(album);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        std::string name;
        bool removed;
    };
    // The first number in a name is a process id. 2147480000 still fits a signed 32-bit integer
    // but is far above the largest id Linux hands out, so no live process can own it, while
    // getpid() is certain to be running.
    const std::vector<Case> cases = {
        {".saving-2147480000-77", true},                              // its process is gone
        {".saving-" + std::to_string(::getpid()) + "-5", false},       // a save under way
        {".saving-123456789", true},                                   // an older name, an hour old
        {".saving", false},                                            // not one of ours
        {"My picture.png", false},
    };
    for (const Case& c : cases) {
        std::ofstream(album / c.name) << "part";
        // Set after the write, which would otherwise stamp the file with the present time. All
        // five files get the same age, so age alone cannot explain why some stay.
        std::filesystem::last_write_time(album / c.name, old);
    }
    // The link's name also carries an impossible process id, so only its being a link can save it
    // from removal.
    std::filesystem::create_symlink(d.dir / "Photo.png", album / ".saving-2147480001-1");
    ASSERT_TRUE(d.services.SaveImageToGallery((d.dir / "Photo.png").string(), "PixelArt", "Saved"));
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(album / c.name), !c.removed) << c.name;
    // is_symlink looks at the link itself, whereas exists would follow it to Photo.png.
    EXPECT_TRUE(std::filesystem::is_symlink(album / ".saving-2147480001-1")) << "links are left alone";
    EXPECT_TRUE(std::filesystem::exists(d.dir / "Photo.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(album / "Saved.png"));
}

TEST(DesktopShare, ThePicturesFolderComesFromTheDesktopsUserFolders) {
    struct Case {
        const char* line;
        std::string want;  // relative to the home folder; "" for the ~/Pictures fallback
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "Bilder"},
        {"  XDG_PICTURES_DIR=\"$HOME/My Pics\"  ", "My Pics"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", ""},            // the home folder itself: none of its own
        {"XDG_PICTURES_DIR=\"relative/pics\"", ""},     // not allowed by the file's rules
        {"XDG_PICTURES_DIR=$HOME/unquoted", ""},
        {"# XDG_PICTURES_DIR=\"$HOME/commented\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Desktop d({});
        std::filesystem::create_directories(d.dir / "home" / ".config");
        // The desktop entry comes first, so the reader has to pass over other keys to reach the
        // pictures line.
        std::ofstream(d.dir / "home" / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" << c.line << "\n";
        EXPECT_EQ(d.services.GalleryRoot(), d.dir / "home" / (c.want.empty() ? "Pictures" : c.want));
    }
    Desktop d({});
    // With XDG_CONFIG_HOME set, user-dirs.dirs is read from there instead of ~/.config, and an
    // absolute path without $HOME is taken as it stands.
    d.env["XDG_CONFIG_HOME"] = (d.dir / "config").string();
    std::filesystem::create_directories(d.dir / "config");
    std::ofstream(d.dir / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/pictures\"\n";
    EXPECT_EQ(d.services.GalleryRoot(), std::filesystem::path("/srv/pictures"));
}

}  // namespace
