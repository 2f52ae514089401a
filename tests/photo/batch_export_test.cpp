/*
 * Checks the export of converted pictures, from its building blocks up to files on disk. Names,
 * addresses and the grey-scale step are tested on plain values, and the list format is written and
 * read back in memory, with broken texts fed to the reader. The fixture then adds three results to
 * a controller; its tests set the keep flags, run CreateJSON and read the folder back with the
 * same ReadListFile. The last test starts the built payload tool as a separate process and looks
 * at its exit status and at the files it leaves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "app/photo/batch_conversion.hpp"
#include "app/photo/list_file.hpp"
#include "app/photo/mutual_controller.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/photo/photo_test_util.hpp"

namespace app {
namespace {

using engine::Color;
using testing::FilesIn;
using testing::TempFolder;

std::string ReadText(const std::filesystem::path& p) {
    // Copied by begin and end, not as a C string, so a zero byte would not cut the text short and
    // comparisons cover the whole file.
    const auto bytes = engine::ReadFileBytes(p, engine::kMaxTextFileBytes);
    return std::string(bytes.begin(), bytes.end());
}

// Two cells in a row: the first uses colour 0, the second holds -1, which the reader accepts
// although it is no palette index. The red of 4/3 lies above 1 and has no exact float, so it tries
// both the range and the digits written.
PixelArtPhotoHolder TinyRecord() {
    PixelArtPhotoHolder r;
    r.width = 2;
    r.height = 1;
    r.colors = {{1.0f, 0.5f, 0.0f, 1.0f}, {4.0f / 3.0f, 0.0f, 0.25f, 1.0f}};
    r.fields = {1, -1};
    r.isColored = {0, 0};
    return r;
}

// Grid and difficulty are passed as indexes, not sizes: 3 gives 20x20, 5 gives 50x50 and 8 gives
// 150x150, while difficulty 0 to 3 runs from easy to very_hard. The folder is dropped and the file
// name stays percent-escaped, so a space becomes %20, a percent sign %25 and the two UTF-8 bytes
// of an umlaut %C3%A4.
TEST(ResultName, UsesTheFileUriNameGridAndDifficulty) {
    struct Case { const char* path; int s, d; const char* name; };
    const Case cases[] = {
        {"/pics/cat.png", 3, 0, "cat.png_20x20_easy"},
        {"/pics/my cat.png", 5, 1, "my%20cat.png_50x50_medium"},
        {"/pics/100%.jpg", 8, 3, "100%25.jpg_150x150_very_hard"},
        {"/pics/k\xC3\xA4se#1.png", 1, 2, "k%C3%A4se%231.png_10x10_hard"},
    };
    for (const Case& c : cases) EXPECT_EQ(StartScreenController::ResultName(c.path, c.s, c.d), c.name) << c.path;
}

TEST(MutualController, DecodesOnlyFileAddressesAndChecksFileNames) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"file:///home/me/my%20pictures/converted", "/home/me/my pictures/converted"},
        {"file:///pics/100%25/k%C3%A4se", "/pics/100%/k\xC3\xA4se"},  // every escape, not only %20
        {"file:///odd%2", "/odd%2"},                                 // a broken escape stays
        {"/plain/a%20b/converted/", "/plain/a%20b/converted/"},      // not an address: as it is
        {"/plain/file://x", "/plain/file://x"},
    };
    for (const Case& c : cases) EXPECT_EQ(MutualController::CleanDestination(c.in), c.out) << c.in;
    // The two functions must undo each other. The # has to be escaped on the way, because a bare
    // one would start a fragment in an address.
    EXPECT_EQ(PathFromFileUri(FileUri("/pics/my cat #1.png")), "/pics/my cat #1.png");
    EXPECT_EQ(FileUri("/pics/my cat.png"), "file:///pics/my%20cat.png");
    // The whole name is judged: separators of either kind and a line break are refused anywhere,
    // but two dots are refused only when they are the entire name, as "a..b" in the next list
    // shows.
    for (const char* bad : {"", ".", "..", "a/b", "../up", "a\\b", "x\ny"})
        EXPECT_FALSE(MutualController::IsPlainFileName(bad)) << bad;
    for (const char* good : {"Animals", "my list", "a..b", "cat.png_20x20_easy"})
        EXPECT_TRUE(MutualController::IsPlainFileName(good)) << good;
}

TEST(MutualController, GrayScaleDarkensOpaquePixelsAndLeavesTheOthersClear) {
    engine::Texture2D src(2, 1);
    src.SetPixel32(0, 0, {255, 255, 0, 255});
    src.SetPixel32(1, 0, {255, 255, 255, 254});
    const engine::Texture2D gray = MutualController::ConvertToGrayScale(src);
    EXPECT_EQ(gray.GetPixel32(0, 0), (Color::Bytes{159, 159, 159, 255}));  // 2 / 3.2 = 0.625
    EXPECT_EQ(gray.GetPixel32(1, 0), (Color::Bytes{0, 0, 0, 0}));
}

TEST(ListFile, WritesMembersInOrderWithoutWhitespace) {
    const PixelArtPhotoHolder r = TinyRecord();
    // Pins the exact text: the member order, floats in short form (1 rather than 1.0, 1.3333334
    // for 4/3), and an isColored without any coloured cell written as an empty list.
    EXPECT_EQ(WriteListFile({&r, 1}),
              "{\"newHolder\":[{\"id\":0,\"colors\":[{\"r\":1,\"g\":0.5,\"b\":0,\"a\":1},"
              "{\"r\":1.3333334,\"g\":0,\"b\":0.25,\"a\":1}],\"fields\":[1,-1],\"isColored\":[],"
              "\"width\":2,\"height\":1,\"isFinished\":false,\"isFromDevice\":false,\"isStarted\":false}]}");
    EXPECT_EQ(WriteListFile({}), "{\"newHolder\":[]}");
}

TEST(ListFile, ReadsBackWhatItWritesAndEmptySlots) {
    const PixelArtPhotoHolder r = TinyRecord();
    const PixelArtPhotoHolderMulti back = ReadListFile(WriteListFile({&r, 1}));
    ASSERT_EQ(back.newHolder.size(), 1u);
    EXPECT_EQ(back.newHolder[0]->colors, r.colors);
    EXPECT_EQ(back.newHolder[0]->fields, r.fields);
    // The written list was empty, so the reader has to restore one zero per cell, here 2 * 1 = 2.
    EXPECT_EQ(back.newHolder[0]->isColored, std::vector<std::uint8_t>(2, 0));
    EXPECT_TRUE(ReadListFile(R"({"newHolder":[]})").newHolder.empty());

    // A null slot stays in the list as a null pointer, so later records keep their index and code
    // that walks the list has to test each pointer. The second record also covers a negative id,
    // and true and false turning into the bytes 1 and 0.
    const auto withSlot = ReadListFile(R"({"newHolder":[null,{"id":-7,"colors":[{"r":0.5,"g":0,"b":1,"a":1}],)"
                                       R"("fields":[0,-1],"isColored":[true,false],"width":1,"height":2,)"
                                       R"("isFinished":false,"isFromDevice":true,"isStarted":true}]})");
    ASSERT_EQ(withSlot.newHolder.size(), 2u);
    EXPECT_EQ(withSlot.newHolder[0], nullptr);
    EXPECT_EQ(withSlot.newHolder[1]->id, -7);
    EXPECT_EQ(withSlot.newHolder[1]->isColored, (std::vector<std::uint8_t>{1, 0}));
    EXPECT_TRUE(withSlot.newHolder[1]->isFromDevice && withSlot.newHolder[1]->isStarted);
}

// One good record with one member replaced (or removed, for a null value).
std::string RecordWith(const std::string& member, const char* value) {
    nlohmann::json r = nlohmann::json::parse(
        R"({"id":1,"colors":[{"r":1,"g":0.5,"b":0,"a":1}],"fields":[0,-1],"isColored":[],"width":2,"height":1,)"
        R"("isFinished":false,"isFromDevice":false,"isStarted":false})");
    // The value is JSON text, so a string needs quotes of its own. A name the record does not have
    // is added as a new member, which is how the misspelt one gets in.
    if (value) {
        r[member] = nlohmann::json::parse(value);
    } else {
        r.erase(member);
    }
    // dump writes the members in alphabetical order, unlike WriteListFile, so the records accepted
    // further down also show that the reader does not depend on member order.
    return R"({"newHolder":[)" + r.dump() + "]}";
}

// Repeats one colour, so that the size is all that varies; equal colours in a palette are
// therefore no reason for the reader to refuse it.
std::string Palette(int colours) {
    std::string out = "[";
    for (int i = 0; i < colours; ++i) out += std::string(i ? "," : "") + R"({"r":1,"g":0.5,"b":0,"a":1})";
    return out + "]";
}

// The list file once took ids beyond 32 bits (wrapped to 0), an empty object as a list and a
// width of 1.5; it is now as strict as the payload decoder.
TEST(ListFile, RefusesFilesThatBreakTheRecordRules) {
    // Several numbers sit just past a limit: 4294967296 is 2^32, -2147483649 is one below the
    // smallest 32-bit integer, and 18446744073709551615 would turn into the legal -1 if cut to a
    // signed type. 1e39 is a valid double but too large for a float. A height of 2 asks for 2 * 2
    // = 4 cells where the record has 2.
    const std::vector<std::string> bad = {
        "not json",
        "[]",
        "{}",
        R"({"newHolder":{}})",
        R"({"newHolder":[], "extra":1})",
        R"({"newHolder":[5]})",
        RecordWith("id", "4294967296"),
        RecordWith("id", "-2147483649"),
        RecordWith("id", "1.0"),
        RecordWith("id", nullptr),
        RecordWith("width", "1.5"),
        RecordWith("width", "0"),
        RecordWith("width", "\"wide\""),
        RecordWith("height", "2"),                     // too few cells
        RecordWith("fields", "[1,-1]"),                // outside the palette
        RecordWith("fields", "[-2,-1]"),
        RecordWith("fields", "[0,0.5]"),
        RecordWith("fields", "[0,18446744073709551615]"),
        RecordWith("isColored", "[true]"),
        RecordWith("isColored", "[1,0]"),
        RecordWith("isFinished", "1"),
        RecordWith("isStarted", nullptr),
        RecordWith("colors", R"([{"r":1,"g":0.5,"b":0}])"),
        RecordWith("colors", R"([{"r":1,"g":0.5,"b":0,"a":1e39}])"),
        RecordWith("colors", R"([{"r":"red","g":0.5,"b":0,"a":1}])"),
        RecordWith("colors", R"([{"r":1,"g":0.5,"b":0,"a":1,"x":0}])"),
        RecordWith("widht", "2"),                      // unknown member
        RecordWith("colors", R"([{"r":1,"g":-0.5,"b":0,"a":1}])"),
        RecordWith("colors", R"([{"r":1,"g":0.5,"b":0,"a":-0.0001}])"),
        RecordWith("colors", Palette(1025).c_str()),   // every board frame walks the palette
    };
    // The exception type matters: a parser or type error of the JSON library that escaped
    // unchanged would fail here, so the reader has to report it as a StorageError.
    for (const std::string& text : bad) EXPECT_THROW(ReadListFile(text), engine::StorageError) << text;
    // The largest legal id and, below it, the largest legal palette: the accepted side of two
    // limits from the list above.
    EXPECT_NO_THROW(ReadListFile(RecordWith("id", "2147483647")));
    EXPECT_NO_THROW(ReadListFile(RecordWith("colors", Palette(1024).c_str())));
}

// Three results ready for export, with a destination whose folders do not exist yet. The keep
// flags are left for each test to set before it calls CreateJSON.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            engine::Texture2D preview(2, 1);
            preview.SetPixel32(0, 0, {255, 128, 0, 255});
            PixelArtPhotoHolder r = TinyRecord();
            // The first cell becomes 0, 1, 0 for results 0, 1, 2, so a list that holds result 1 by
            // mistake gives itself away with a 1.
            r.fields = {static_cast<std::int16_t>(i % 2), -1};
            results.AddResult("pic" + std::to_string(i) + ".png_20x20_easy", preview, r);
        }
        // The folder must appear on disk as "out dir"; a literal "out%20dir" would mean that the
        // address was not decoded.
        results.destination = "file://" + (folder.path() / "out%20dir" / "nested").string();
        results.jSonName = "Animals";
    }
    TempFolder folder;
    MutualController results;
};

TEST_F(Export, WritesKeptPreviewsAndTheListIntoANewFolder) {
    // One flag per result, in the order they were added. pic1 is off, so neither its picture nor
    // its record may appear.
    results.imagesToConvert = {true, false, true};
    const ExportReport report = results.CreateJSON();
    const auto out = folder.path() / "out dir" / "nested";
    EXPECT_EQ(report.folder, out);
    EXPECT_TRUE(report.warnings.empty());
    // The extension is appended to the full result name, so a picture made from a .png file
    // carries .png twice.
    EXPECT_EQ(FilesIn(out), (std::vector<std::filesystem::path>{"Animals.json", "pic0.png_20x20_easy.png",
                                                                 "pic2.png_20x20_easy.png"}));
    const auto list = ReadListFile(ReadText(out / "Animals.json"));
    ASSERT_EQ(list.newHolder.size(), 2u);
    EXPECT_EQ(list.newHolder[0]->fields[0], 0);  // result 0, then result 2
    EXPECT_EQ(list.newHolder[1]->fields[0], 0);

    engine::Texture2D png;
    ASSERT_TRUE(png.LoadImage(engine::ReadFileBytes(out / "pic0.png_20x20_easy.png", engine::kMaxImageFileBytes)));
    // PNG is lossless, so the colour set in SetUp must come back unchanged.
    EXPECT_EQ(png.GetPixel32(0, 0), (Color::Bytes{255, 128, 0, 255}));
}

TEST_F(Export, ReplacesEarlierFilesAndWritesAnEmptyListWhenNothingIsKept) {
    results.imagesToConvert = {true, true, true};
    results.CreateJSON();
    results.imagesToConvert = {false, true};  // one flag short: noted, the missing one counts as off
    const ExportReport second = results.CreateJSON();
    EXPECT_EQ(second.warnings.size(), 1u);
    // Three records were in the file before; a single one now means the list was replaced, not
    // added to.
    EXPECT_EQ(ReadListFile(ReadText(second.listFile)).newHolder.size(), 1u);

    results.imagesToConvert = {false, false, false};
    const ExportReport none = results.CreateJSON();
    EXPECT_TRUE(none.pictureFiles.empty());
    // With nothing kept the list is still written, and it takes the place of the one from the run
    // before.
    EXPECT_EQ(ReadText(none.listFile), "{\"newHolder\":[]}");
}

TEST_F(Export, NewFileModeNeverReplacesAnExistingList) {
    results.imagesToConvert = {true, false, false};
    const ExportReport first = results.CreateJSON(ListFileMode::NewFile);
    const std::string before = ReadText(first.listFile);
    results.imagesToConvert = {true, true, true};
    EXPECT_THROW(results.CreateJSON(ListFileMode::NewFile), engine::StorageError);
    EXPECT_EQ(ReadText(first.listFile), before);
    // The two files are the list and pic0 from the first run. The existing list therefore has to
    // be noticed before any picture is saved; a check made only when the list is written would
    // leave pic1 and pic2 behind.
    EXPECT_EQ(FilesIn(first.folder).size(), 2u);  // nothing else was written either
    results.CreateJSON(ListFileMode::Overwrite);
    EXPECT_EQ(ReadListFile(ReadText(first.listFile)).newHolder.size(), 3u);
}

TEST_F(Export, RefusesAListNameThatIsNotAPlainFileName) {
    results.imagesToConvert = {true, true, true};
    for (const char* name : {"../Animals", "sub/Animals", "..", ""}) {
        results.jSonName = name;
        EXPECT_THROW(results.CreateJSON(), engine::StorageError) << name;
    }
    // The name has to be checked before the destination is created, since even an empty folder
    // fails here.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out dir"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Animals.json"));
}

// The payload tool once wrote its payload over a list it was reading and exited 0.
TEST(PayloadTool, RefusesAnOutputThatIsOneOfItsInputs) {
    TempFolder dir;
    const std::filesystem::path list = dir.path() / "L.json";
    const PixelArtPhotoHolder r = TinyRecord();
    engine::WriteFileAtomic(list, WriteListFile({&r, 1}));
    // The detour through "sub/.." in the second case resolves only if this folder exists.
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink(list, dir.path() / "link.json");
    const std::string before = ReadText(list);
    const std::string tool = std::string(PIXELART_BINARY_DIR) + "/bin/pixelart-payload";
    const std::string other = (dir.path() / "other.json").string();
    engine::WriteFileAtomic(other, WriteListFile({&r, 1}));
    struct Case {
        std::string out;
        std::string inputs;
    };
    // The same list is reached by its own path, by a detour and through a symbolic link, so
    // comparing path strings would miss two of the three. In the last case it is the second input,
    // so the check has to look past the first.
    const std::vector<Case> cases = {
        {list.string(), list.string()},
        {(dir.path() / "sub" / ".." / "L.json").string(), list.string()},
        {(dir.path() / "link.json").string(), other + " " + list.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        // The inputs stay unquoted so that one string can hold two paths, which works as long as
        // the temporary path has no spaces.
        const std::string command = "'" + tool + "' --out '" + c.out + "' " + c.inputs + " 2>/dev/null";
        const int status = std::system(command.c_str());
        // Exactly 2 is required because a shell that cannot find the tool gives 127, and that must
        // not pass for a refusal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_EQ(ReadText(list), before);
    }
    // The counterpart: the same list with a fresh output must succeed, or a tool that refuses
    // everything would pass the loop above.
    const std::string fine = "'" + tool + "' --out '" + (dir.path() / "L.bytes").string() + "' " + list.string();
    EXPECT_EQ(std::system(fine.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "L.bytes"));
}

}  // namespace
}  // namespace app
