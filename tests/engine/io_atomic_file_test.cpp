#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/io/atomic_file.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine_test::TempDir;

// The temporary name was once "<target>.tmp-<pid>", opened without O_EXCL: a link planted there
// sent the write into whatever it pointed at.
TEST(AtomicFile, APlantedLinkAtAGuessableTemporaryNameIsNeverWrittenThrough) {
    TempDir dir;
    TempDir outside;
    outside.Write("victim", "keep me");
    fs::create_symlink(outside / "victim", dir / ("settings.json.tmp-" + std::to_string(::getpid())));
    engine::WriteFileAtomic(dir / "settings.json", std::string_view("new settings"));
    EXPECT_EQ(outside.Read("victim"), "keep me");
    EXPECT_EQ(dir.Read("settings.json"), "new settings");
}

TEST(AtomicFile, StaleTemporaryFilesAreRemovedWithoutFollowingLinks) {
    TempDir dir;
    TempDir outside;
    outside.Write("victim", "keep me");
    dir.Write("Animals.dat.tmp-4242", "half a list");
    dir.Write("settings.json.tmp-0a1b2c3d4e5f6g7h", "half");
    fs::create_symlink(outside / "victim", dir / "Food.dat.tmp-77");
    dir.Write("Animals.dat", "whole list");
    dir.Write("notes.tmp-", "not ours: no suffix");
    dir.Write("draft.tmp-1.txt", "not ours: suffix is not a plain word");
    fs::create_directory(dir / "shots.tmp-1");

    EXPECT_EQ(engine::RemoveStaleTemporaryFiles(dir.path()), 3);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Animals.dat", "notes.tmp-", "draft.tmp-1.txt", "shots.tmp-1"}));
    EXPECT_EQ(outside.Read("victim"), "keep me");
}

TEST(AtomicFile, SetAsideNamesNeverOverwriteAndDoNotRunOut) {
    TempDir dir;
    // More earlier set-asides than the old limit of 999 names.
    for (int n = 1; n <= 1000; ++n) dir.Write("Food.dat.damaged-" + std::to_string(n), std::to_string(n));
    dir.Write("Food.dat", "damaged again");
    EXPECT_EQ(engine::SetFileAside(dir / "Food.dat"), dir / "Food.dat.damaged-1001");
    EXPECT_EQ(dir.Read("Food.dat.damaged-1"), "1");
    EXPECT_EQ(dir.Read("Food.dat.damaged-1000"), "1000");
    EXPECT_EQ(dir.Read("Food.dat.damaged-1001"), "damaged again");
    EXPECT_FALSE(fs::exists(dir / "Food.dat"));

    // A folder in the way is moved aside like a file, so the next save can write there.
    fs::create_directories(dir / "Animals.dat" / "inside");
    EXPECT_EQ(engine::SetFileAside(dir / "Animals.dat"), dir / "Animals.dat.damaged-1");
    EXPECT_TRUE(fs::is_directory(dir / "Animals.dat.damaged-1" / "inside"));
    EXPECT_TRUE(engine::SetFileAside(dir / "missing").empty());
}

}  // namespace
