/*
 * Checks the tool that prints a picture payload as JSON, at three levels: the text made from
 * bytes, the handling of one file, and the command line. One small encoded list serves all three.
 * Results go to an output stream and problems to an error stream, and the exit code is 0 for
 * success or help, 1 for a file that cannot be dumped and 2 for wrong arguments.
 */
#include "app/data/payload_dump.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/data/payload_codec.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

// Holds one picture with a coloured and an empty cell, followed by an empty slot, so both kinds of
// slot are printed.
std::vector<std::uint8_t> SmallPayload() {
    PixelPhotoHolderBytes r;
    r.id = 45;
    r.width = 1;
    r.height = 2;
    r.colorsR = {0.1f};
    r.colorsG = {1.0f};
    r.colorsB = {0.0f};
    r.colorsA = {1.0f};
    r.fields = {0, -1};
    r.isColored = {1, 0};
    r.isStarted = true;
    r.isFromDevice = true;
    return EncodePayload({{r, std::nullopt}});
}

TEST(PayloadDump, PrintsEveryValueInListFileOrderWithEmptySlotsAsNull) {
    // The key order differs from the payload's, where width, height and the state flags precede
    // the palette. 0.1f must print as 0.1, not with the digits of its nearest double, whole
    // channels keep their ".0", and flag bytes become true or false.
    EXPECT_EQ(PayloadToJson(SmallPayload()),
              R"({"newHolder":[{"id":45,"colors":[{"r":0.1,"g":1.0,"b":0.0,"a":1.0}],"fields":[0,-1],)"
              R"("isColored":[true,false],"width":1,"height":2,"isFinished":false,"isFromDevice":true,)"
              R"("isStarted":true},null]})");
}

TEST(PayloadDump, FileEntryReportsDamageAndMissingFilesAsOneLine) {
    engine_test::TempDir dir;
    const std::vector<std::uint8_t> good = SmallPayload();
    dir.Write("good.dat", std::string(good.begin(), good.end()));
    // Twenty bytes end inside the first picture's width, which takes up bytes 17 to 20.
    dir.Write("cut.dat", std::string(good.begin(), good.begin() + 20));
    dir.Write("empty.dat", "");
    // A folder and an oversized file once aborted the tool; the oversized one is sparse.
    std::filesystem::create_directory(dir / "folder.dat");
    // resize_file works only on an existing file, so it is created first.
    dir.Write("huge.dat", "");
    std::filesystem::resize_file(dir / "huge.dat", kMaxPayloadBytes + 1);

    struct Case {
        std::string file;
        int code;
        std::string outHas;
        std::string errHas;
    };
    for (const Case& c : std::vector<Case>{{"good.dat", 0, "\"id\":45", ""},
                                           {"cut.dat", 1, "", "cut.dat: damaged picture payload"},
                                           {"empty.dat", 1, "", "empty.dat: empty file"},
                                           {"folder.dat", 1, "", "folder.dat is a folder, not a file"},
                                           {"huge.dat", 1, "", "huge.dat is larger than the"},
                                           {"missing.dat", 1, "", "missing.dat"}}) {
        SCOPED_TRACE(c.file);
        std::ostringstream out, err;
        EXPECT_EQ(DumpPayloadFile(dir / c.file, out, err), c.code);
        EXPECT_NE(out.str().find(c.outHas), std::string::npos);
        EXPECT_NE(err.str().find(c.errHas), std::string::npos) << err.str();
        // A failed dump must print nothing to the output stream, so a reader of it never receives
        // part of a document.
        if (c.code != 0) {
            EXPECT_TRUE(out.str().empty());
        }
    }
}

TEST(PayloadDump, CommandLineArgumentsAndExitCodes) {
    engine_test::TempDir dir;
    const std::vector<std::uint8_t> good = SmallPayload();
    dir.Write("good.dat", std::string(good.begin(), good.end()));
    const std::string file = (dir / "good.dat").string();

    struct Case {
        std::vector<std::string> args;
        int code;
        std::string outHas;
        std::string errHas;
    };
    // Requested help goes to the output stream with code 0, while the usage text for missing
    // arguments goes to the error stream with code 2. The line break and indent before "newHolder"
    // tell the pretty form from the compact one.
    for (const Case& c : std::vector<Case>{{{file}, 0, "\"id\":45", ""},
                                           {{"--pretty", file}, 0, "\n  \"newHolder\"", ""},
                                           {{"--help"}, 0, "usage: tool", ""},
                                           {{}, 2, "", "usage: tool"},
                                           {{file, file}, 2, "", "unexpected argument"},
                                           {{"--bogus", file}, 2, "", "unexpected argument \"--bogus\""}}) {
        // The case without arguments has no first element to name it by.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        std::ostringstream out, err;
        EXPECT_EQ(RunDumpCommand(c.args, out, err, "tool"), c.code);
        EXPECT_NE(out.str().find(c.outHas), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.errHas), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace app
