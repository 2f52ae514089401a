// A save killed at any moment leaves the old list or the new one, whole: never half a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "app/data/payload_codec.hpp"
#include "app/data/utils.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "tests/data/payload_test_util.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

PixelArtPhotoHolderMulti SmallList(int id) {
    PixelArtPhotoHolderMulti list;
    for (int k = 0; k < 4; ++k)
        list.newHolder.push_back(std::make_shared<PixelArtPhotoHolder>(FromStorageForm(testing::SamplePicture(id + k, 40, 30))));
    return list;
}

TEST(KillDuringSave, EveryKillLeavesAWholeListOfOneOfTheVersions) {
    engine_test::TempDir dir;
    const PixelArtPhotoHolderMulti versions[2] = {SmallList(10), SmallList(20)};
    Utils utils;
    const std::vector<std::uint8_t> bytes[2] = {utils.ToByteArray(versions[0]), utils.ToByteArray(versions[1])};
    constexpr int kKills = 30;
    std::set<int> seen;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two versions in turn until killed, telling after each save.
            ::close(ready[0]);
            engine::DataFolder::Set(dir.path());
            Utils saver;
            for (long n = 0;; ++n) {
                saver.SaveDataToBYTES("Animals", versions[n % 2]);
                if (::write(ready[1], "x", 1) != 1) ::_exit(2);
            }
        }
        ::close(ready[1]);
        // After one to four saves, however slow the disk, and then a little later still, so
        // the kills land in every phase of a save of either version.
        for (int saves = 0; saves < kill % 4 + 1; ++saves) {
            char c = 0;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(kill * 97 % 1500));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ::close(ready[0]);

        const std::string text = dir.Read("Animals.dat");
        const std::vector<std::uint8_t> onDisk(text.begin(), text.end());
        if (onDisk == bytes[0]) {
            seen.insert(0);
        } else if (onDisk == bytes[1]) {
            seen.insert(1);
        } else {
            FAIL() << "the list on disk is neither version (" << onDisk.size() << " bytes)";
        }
        // What a kill leaves beside it is a temporary file, cleared at the next start.
        engine::RemoveStaleTemporaryFiles(dir.path());
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"Animals.dat"});
    }
    EXPECT_EQ(seen.size(), 2u) << "every kill found the same version; the loop tested little";
}

}  // namespace
}  // namespace app
