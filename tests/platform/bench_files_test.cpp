// Benchmarks build real scenes, and scenes save: the frame benchmark once left its board's list in
// the user's data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/io_temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(BenchFiles, ABenchmarkWritesNothingOutsideItsOwnTemporaryFolder) {
    const fs::path bench = fs::path(PIXELART_BINARY_DIR) / "bench" / "bench_frame_render";
    if (!fs::exists(bench)) GTEST_SKIP() << "benchmarks are not built";
    engine_test::TempDir home, tmp;
    const std::string command = "env -u XDG_DATA_HOME -u PIXELART_DATA_DIR HOME='" + home.path().string() + "' TMPDIR='" +
                                tmp.path().string() + "' SDL_AUDIODRIVER=dummy '" + bench.string() +
                                "' --benchmark_filter='BM_BoardZoomedOut/side:150' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(home.Entries().empty()) << "wrote under HOME: " << *home.Entries().begin();
    EXPECT_TRUE(tmp.Entries().empty()) << "left behind: " << *tmp.Entries().begin();
}

}  // namespace
