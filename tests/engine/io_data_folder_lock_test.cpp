#include <gtest/gtest.h>

#include <filesystem>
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

TEST(DataFolderLock, TakingItClearsTemporaryFilesOfEarlierRuns) {
    TempDir dir;
    dir.Write("Animals.dat.tmp-12345", "half a list");
    dir.Write("Animals.dat", "whole");
    auto lock = DataFolderLock::Acquire(dir.path());
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Animals.dat", DataFolderLock::kFileName}));
}

}  // namespace
