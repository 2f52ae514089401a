// The real pixelart-batch window under Xvfb, played by a run script, with the desktop's file
// dialog replaced by a stand-in zenity on PATH: choose files, tick two difficulties, convert,
// name the list, save.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/render/image_codec.hpp"
#include "engine/ui/input_field.hpp"
#include "tests/photo/batch_screens_fixture.hpp"

namespace app::testing {
namespace {

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records its arguments, one per line, and answers like zenity: the folder for a folder
// dialog, else the files, one per line.
void WriteFakeZenity(const std::filesystem::path& bin, const std::filesystem::path& calls,
                     const std::vector<std::string>& files, const std::string& folder) {
    std::filesystem::create_directories(bin);
    std::ofstream s(bin / "zenity");
    s << "#!/bin/sh\n"
      << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> " << Quoted(calls) << "; done\n"
      << "echo '--' >> " << Quoted(calls) << "\n"
      << "case \"$*\" in *--directory*) printf '%s\\n' " << Quoted(folder) << " ;; *) printf '%s\\n'";
    for (const auto& f : files) s << " " << Quoted(f);
    s << " ;; esac\n";
    s.close();
    ::chmod((bin / "zenity").c_str(), 0755);
}

// The middle of a node as a script point: canvas units from the top left. The fixture's screen
// is the 1920 x 1080 canvas itself.
std::string At(engine::Node* n) {
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vector2 c = engine::RectTransform::Of(n)->screenRect().center();
    std::ostringstream s;
    s << c.x << " " << 1080.0f - c.y;
    return s.str();
}

TEST_F(BatchScreens, WindowUnderXvfbConvertsAndSavesWithTheDesktopDialog) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed; the window test needs it";
    const std::filesystem::path pics = folder / "my pics";
    std::filesystem::create_directories(pics);
    const std::vector<std::string> files{(pics / "cat.png").string(), (pics / "dog.png").string()};
    WriteTestPng(files[0]);
    WriteTestPng(files[1]);
    WriteFakeZenity(folder / "bin", folder / "calls.txt", files, (folder / "unused").string());

    // Where to press, read from the same layout in this process, after the same steps.
    engine::Node* card = parts.root->Find("Canvas/InputScreen/Card");
    const std::string browse = At(card->Find("BrowseFilesButton")), medium = At(card->Find("DifficultiesPanel/Check1")),
                      veryHard = At(card->Find("DifficultiesPanel/Check3")), convert = At(card->Find("ConvertButton"));
    ChooseFiles(files);
    input->CheckmarkChanged1(true);
    input->CheckmarkChanged3(true);
    RunConversion();
    ASSERT_EQ(ShownScreen(), 1);
    const std::string name = At(Find("ResultsScreen/Bar/NamePanel")), save = At(Find("ResultsScreen/Bar/SaveButton"));
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect preview =
        engine::RectTransform::Of(input->resultSlots[0]->Find("PreviewBox/Preview"))->screenRect();

    std::ofstream(folder / "run.txt") << "canvas 1920 1080\nwait 0.5\n"
                                      << "tap " << browse << "\nwait 1.5\n"
                                      << "tap " << medium << "\ntap " << veryHard << "\n"
                                      << "tap " << convert << "\nwait 3\n"
                                      << "screenshot results.png\n"
                                      << "tap " << name << "\ntype Pets\nwait 0.2\n"
                                      << "tap " << save << "\nwait 0.5\nquit\n";
    const std::string cmd = "cd " + Quoted(folder.path()) + " && PATH=" + Quoted(folder / "bin") +
                            ":\"$PATH\" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 " +
                            "xvfb-run -a -s '-screen 0 1920x1080x24' " +
                            Quoted(std::filesystem::path(PIXELART_BINARY_DIR) / "bin" / "pixelart-batch") +
                            " --window --window-size 1920x1080 --script run.txt > out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << Slurp(folder / "out.txt");

    const std::string calls = Slurp(folder / "calls.txt");
    EXPECT_NE(calls.find("--file-selection\n--title=Open File\n--multiple\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("--file-filter=Image Files | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.gif *.GIF\n"),
              std::string::npos)
        << calls;
    EXPECT_EQ(FilesIn(pics / "converted"),
              (std::vector<std::filesystem::path>{"Pets.json", "cat.png_20x20_medium.png", "cat.png_20x20_very_hard.png",
                                                  "dog.png_20x20_medium.png", "dog.png_20x20_very_hard.png"}))
        << Slurp(folder / "out.txt");

    // The first result as the window drew it: the picture's red left half and blue right half.
    const engine::DecodedImage shot = engine::LoadImageFile(folder / "results.png");
    ASSERT_EQ(shot.width, 1920);
    auto pixel = [&](float x, float y) {
        const std::size_t i = (static_cast<std::size_t>(1080 - static_cast<int>(y)) * 1920 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    };
    const auto left = pixel(preview.x + preview.width * 0.25f, preview.center().y);
    const auto right = pixel(preview.x + preview.width * 0.75f, preview.center().y);
    EXPECT_GT(left[0], left[2] + 100);
    EXPECT_GT(right[2], right[0] + 100);
}

}  // namespace
}  // namespace app::testing
