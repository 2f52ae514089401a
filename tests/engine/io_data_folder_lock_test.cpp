#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/data_folder_lock.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using engine::DataFolderLock;
using engine_test::TempDir;

// Two copies on one folder once both ran, and the last to save wiped the other's session.
TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    auto first = DataFolderLock::Acquire(dir.path());
    try {
        DataFolderLock::Acquire(dir.path());
        FAIL() << "a second lock on the same folder was granted";
    } catch (const engine::DataFolderBusy& e) {
        const std::string why = e.what();
        EXPECT_NE(why.find("another copy of the app (process " + std::to_string(::getpid()) + ")"), std::string::npos)
            << why;
        EXPECT_NE(why.find(dir.path().string()), std::string::npos) << why;
    }
    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(dir.path()), nullptr);
}

// With pixelart.lock deleted (or replaced) under a running copy, a second copy once started on
// the same folder and both wrote.
TEST(DataFolderLock, ASecondHolderIsRefusedEvenWhenTheLockFileIsGone) {
    struct Case {
        const char* name;
        void (*change)(const std::filesystem::path& lockFile);
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
        {"replaced by a new file", [](const std::filesystem::path& f) {
             std::filesystem::remove(f);
             std::ofstream(f) << "1\n";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto first = DataFolderLock::Acquire(dir.path());
        c.change(dir / DataFolderLock::kFileName);
        EXPECT_THROW(DataFolderLock::Acquire(dir.path()), engine::DataFolderBusy);
        first.reset();
        EXPECT_NE(DataFolderLock::Acquire(dir.path()), nullptr);
    }
}

TEST(DataFolderLock, ALockFileThatIsNoFileIsRefusedWithoutWaitingOnIt) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / DataFolderLock::kFileName).c_str(), 0600), 0);
    EXPECT_THROW(DataFolderLock::Acquire(dir.path()), engine::StorageError);
    // Refused, not held: the folder is free again for a copy once the FIFO is gone.
    std::filesystem::remove(dir / DataFolderLock::kFileName);
    EXPECT_NE(DataFolderLock::Acquire(dir.path()), nullptr);
}

TEST(DataFolderLock, TakingItClearsTemporaryFilesOfEarlierRuns) {
    TempDir dir;
    dir.Write("Animals.dat.tmp-12345", "half a list");
    dir.Write("Animals.dat", "whole");
    auto lock = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Animals.dat", DataFolderLock::kFileName}));
}

}  // namespace
