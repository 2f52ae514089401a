/*
 * Runs the batch converter in process with real arguments and image files, and checks its exit
 * code, messages and output folder. The path is the same throughout: arguments are validated, each
 * picture is converted once per difficulty, and then previews and one list file are written.
 * Unreadable pictures are skipped with a message; the run fails only when nothing could be
 * converted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/photo/batch_command_line.hpp"
#include "app/photo/list_file.hpp"
#include "engine/io/read_file.hpp"
#include "tests/photo/photo_test_util.hpp"

namespace app {
namespace {

using testing::FilesIn;
using testing::TempFolder;
using Paths = std::vector<std::filesystem::path>;

// Everything a caller of the command would see: exit code, normal output and error output.
struct BatchRun {
    int code;
    std::string out, err;
};

BatchRun Batch(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunBatch(args, out, err);
    return {code, out.str(), err.str()};
}

// Counts newline characters, so a last line without one would not be counted.
std::size_t Lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

// Provides two good pictures, one of them 60 x 30, and a file with an image name but text inside.
// The output folder is deliberately not created, since several tests check that it is still
// absent.
class BatchCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WriteTestPng(folder.path() / "cat.png");
        testing::WriteTestPng(folder.path() / "dog.png", 60, 30);
        engine::WriteFileAtomic(folder.path() / "broken.png", std::string_view("not an image"));
    }
    std::string In(const char* name) const { return (folder.path() / name).string(); }
    std::filesystem::path Out() const { return folder.path() / "out"; }

    TempFolder folder;
};

TEST_F(BatchCommandLine, TwoDifficultiesGiveTwoResultsPerFileInAscendingOrder) {
    // No --size: index 3, a 20-cell grid.
    const BatchRun r = Batch({"--difficulty", "3,1", "--out", Out().string(), "--name", "Pets", In("cat.png"),
                         In("dog.png")});
    ASSERT_EQ(r.code, kBatchOk) << r.err;
    // File names carry the nominal square grid of the size setting, so dog says 20x20 although its
    // picture has 20 x 10 cells.
    EXPECT_EQ(FilesIn(Out()), (Paths{"Pets.json", "cat.png_20x20_medium.png", "cat.png_20x20_very_hard.png",
                                     "dog.png_20x20_medium.png", "dog.png_20x20_very_hard.png"}));
    const auto bytes = engine::ReadFileBytes(Out() / "Pets.json", engine::kMaxTextFileBytes);
    const auto list = ReadListFile(std::string(bytes.begin(), bytes.end()));
    // Two files times two difficulties: cat medium, cat very hard, dog medium, dog very hard.
    ASSERT_EQ(list.newHolder.size(), 4u);
    EXPECT_EQ(list.newHolder[0]->width, 20);   // cat, medium
    EXPECT_EQ(list.newHolder[2]->height, 10);  // dog is 60 x 30: 20 x 10 cells
    // Both are medium, so the palette size follows the difficulty rather than the picture. A
    // harder level may not have fewer colors.
    EXPECT_EQ(list.newHolder[0]->colors.size(), list.newHolder[2]->colors.size());
    EXPECT_LE(list.newHolder[0]->colors.size(), list.newHolder[1]->colors.size());  // medium, then very hard
    EXPECT_EQ(Lines(r.out), 3u);  // a line per file and the summary
    // Difficulties run easiest first whatever the typed order, for each file in turn.
    const std::size_t veryHard = r.out.find("cat.png_20x20_very_hard"), medium = r.out.find("cat.png_20x20_medium");
    ASSERT_NE(veryHard, std::string::npos);
    ASSERT_NE(medium, std::string::npos);
    EXPECT_LT(medium, veryHard);
    // All results of one file come before the first of the next.
    EXPECT_LT(veryHard, r.out.find("dog.png_20x20_medium"));
}

// One readable picture is enough for kBatchOk. Each skipped file is named in the error output with
// its path as given.
TEST_F(BatchCommandLine, UnreadableFilesAreSkippedAndTheRestConverted) {
    const BatchRun r = Batch({"--size", "1", "--difficulty", "0", "--out", Out().string(), "--name", "Pets", In("broken.png"),
                         In("missing.png"), In("cat.png")});
    ASSERT_EQ(r.code, kBatchOk) << r.err;
    EXPECT_NE(r.err.find("skipped " + In("broken.png")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("skipped " + In("missing.png")), std::string::npos) << r.err;
    EXPECT_EQ(FilesIn(Out()), (Paths{"Pets.json", "cat.png_10x10_easy.png"}));
}

// Both inputs would be written as pet.png_10x10_easy.png, so the later one gets _2 instead of
// replacing the first.
TEST_F(BatchCommandLine, EqualFileNamesFromTwoFoldersAreBothKept) {
    std::filesystem::create_directories(folder.path() / "a");
    std::filesystem::create_directories(folder.path() / "b");
    testing::WriteTestPng(folder.path() / "a" / "pet.png");
    testing::WriteTestPng(folder.path() / "b" / "pet.png", 60, 30);
    const BatchRun r = Batch({"--size", "1", "--difficulty", "0", "--out", Out().string(), "--name", "Pets",
                              (folder.path() / "a" / "pet.png").string(), (folder.path() / "b" / "pet.png").string()});
    ASSERT_EQ(r.code, kBatchOk) << r.err;
    EXPECT_EQ(FilesIn(Out()), (Paths{"Pets.json", "pet.png_10x10_easy.png", "pet.png_10x10_easy_2.png"}));
    engine::Texture2D second;
    ASSERT_TRUE(second.LoadImage(engine::ReadFileBytes(Out() / "pet.png_10x10_easy_2.png", engine::kMaxImageFileBytes)));
    // On a 10-cell grid 60 x 30 becomes 10 x 5, so a height of 5 shows that the numbered file came
    // from folder b.
    EXPECT_EQ(second.height(), 5);  // the 60 x 30 picture
}

TEST_F(BatchCommandLine, NothingConvertedWritesNothingAndFails) {
    testing::WriteTestPng(folder.path() / "tiny.png", 8, 8);  // smaller than the 150-cell grid
    const BatchRun r = Batch({"--size", "8", "--difficulty", "0", "--out", Out().string(), "--name", "Pets", In("broken.png"),
                         In("tiny.png")});
    EXPECT_EQ(r.code, kBatchNothingConverted);
    EXPECT_NE(r.err.find("smaller than the 150 x 150 grid"), std::string::npos) << r.err;
    // The folder itself must not appear either, so it can only be created once there is a result
    // to write.
    EXPECT_FALSE(std::filesystem::exists(Out()));
}

// One fault per case: size outside 1 to 8 or not a number, difficulty outside 0 to 3, repeated or
// blank, a list name that is a path, a missing output folder, no pictures, an unknown option, and
// an option without its value.
TEST_F(BatchCommandLine, WrongArgumentsAreRefusedBeforeAnythingIsRead) {
    const std::string out = Out().string(), cat = In("cat.png");
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0", "--difficulty", "0", "--out", out, "--name", "L", cat},
        {"--size", "9", "--difficulty", "0", "--out", out, "--name", "L", cat},
        {"--size", "x", "--difficulty", "0", "--out", out, "--name", "L", cat},
        {"--size", "3", "--difficulty", "4", "--out", out, "--name", "L", cat},
        {"--size", "3", "--difficulty", "1,1", "--out", out, "--name", "L", cat},
        {"--size", "3", "--difficulty", "1,", "--out", out, "--name", "L", cat},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name", "../L", cat},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name", "sub/L", cat},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name", "..", cat},
        {"--size", "3", "--difficulty", "0", "--name", "L", cat},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name", "L"},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name", "L", "--colour", "red", cat},
        {"--size", "3", "--difficulty", "0", "--out", out, "--name"},
    };
    for (const auto& args : cases) {
        const BatchRun r = Batch(args);
        // The message picks out arguments 1 and 3, so each case needs at least four entries.
        EXPECT_EQ(r.code, kBatchBadArguments) << args[1] << " " << args[3] << " " << args.back();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(Out()));
    // This is where the name "../L" would have landed, one level above the output folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "L.json"));
}

}  // namespace
}  // namespace app
