/*
 * Checks that AppendToFileDurably keeps a given number of leading bytes, cuts off the rest and
 * adds the new ones, or throws StorageError.
 */
#include "engine/io/append_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/storage_error.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace engine {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

TEST(AppendFileTest, CutsBackToWhatWasWholeThenAppends) {
    engine_test::TempDir dir;
    dir.Write("log", "headtorn");
    // Of the 8 bytes in "headtorn" the first 4 stay and "torn" goes, so "next" lands at offset 4.
    AppendToFileDurably(dir / "log", 4, Bytes("next"));
    EXPECT_EQ(dir.Read("log"), "headnext");
    AppendToFileDurably(dir / "log", 8, Bytes("!"));
    EXPECT_EQ(dir.Read("log"), "headnext!");
}

TEST(AppendFileTest, RefusesWhatIsNoFileOfItsLength) {
    engine_test::TempDir dir;
    dir.Write("short", "ab");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(dir / "short", dir / "link");
    EXPECT_THROW(AppendToFileDurably(dir / "missing", 0, Bytes("x")), StorageError);
    EXPECT_THROW(AppendToFileDurably(dir / "folder", 0, Bytes("x")), StorageError);
    EXPECT_THROW(AppendToFileDurably(dir / "link", 2, Bytes("x")), StorageError);
    // Keeping 5 bytes of a 2-byte file is an error, not a reason to pad; the read below shows that
    // no refused call changed it, not even the one through the link.
    EXPECT_THROW(AppendToFileDurably(dir / "short", 5, Bytes("x")), StorageError);
    EXPECT_EQ(dir.Read("short"), "ab");
}

}  // namespace
}  // namespace engine
