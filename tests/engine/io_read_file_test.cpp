/*
 * Checks that ReadFileText and ReadFileBytes return a regular file whole when it fits the caller's
 * cap, and that ReadFileText otherwise throws a StorageError naming the file and the reason.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using engine::ReadFileText;
using engine::StorageError;
using engine_test::TempDir;

// Turns the outcome into text the table below can search: the exception's message, or "(read)" if
// nothing was thrown, which matches no expected phrase and so fails the case.
std::string ErrorOf(const std::filesystem::path& p, std::size_t cap) {
    try {
        ReadFileText(p, cap);
    } catch (const StorageError& e) {
        return e.what();
    }
    return "(read)";
}

TEST(ReadFile, ReadsARegularFileWholeUpToItsCap) {
    TempDir dir;
    const std::string body(100000, 'x');
    dir.Write("big", body);
    dir.Write("empty", "");
    // The cap is inclusive: a file of exactly 100000 bytes passes with a cap of 100000, and an
    // empty one with 0.
    EXPECT_EQ(ReadFileText(dir / "big", body.size()), body);
    EXPECT_EQ(engine::ReadFileBytes(dir / "big", body.size()).size(), body.size());
    EXPECT_EQ(ReadFileText(dir / "empty", 0), "");
}

// Each of these once hung start-up, read until memory ran out or aborted a tool.
TEST(ReadFile, RefusesWhatIsNotARegularFileOrTooLargeWithoutReadingIt) {
    TempDir dir;
    // One byte over the cap of 10 used below, the smallest excess that must be refused.
    dir.Write("data", std::string(11, 'x'));
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    const struct {
        const char* name;
        std::size_t cap;
        const char* says;
    } cases[] = {
        {"folder", 1000, "is a folder"},
        {"fifo", 1000, "is not a regular file"},
        {"zero", 1000, "is not a regular file"},
        {"data", 10, "larger than the 10 bytes"},
        {"missing", 1000, "cannot open"},
    };
    for (const auto& c : cases) {
        const std::string why = ErrorOf(dir / c.name, c.cap);
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
        EXPECT_NE(why.find(c.name), std::string::npos) << "the message names the file: " << why;
    }
}

}  // namespace
