// The shipped layouts' use of the shared interface art.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// A sliced disc of N pixels is cut into four exact quarter circles only with a margin of N / 2;
// any other margin stretches part of the arc, and a pill's ends come out flattened.
TEST(LayoutArtTest, EverySlicedDiscIsCutAtHalfItsSize) {
    const std::regex sliced(R"re(sprite="UI/disc(\d+)" type="sliced" border="(\d+)")re");
    int seen = 0;
    for (const auto& e : fs::directory_iterator(fs::path(PIXELART_SOURCE_DIR) / "resources" / "layouts")) {
        if (e.path().extension() != ".xml") continue;
        std::ifstream in(e.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            for (std::sregex_iterator m(line.begin(), line.end(), sliced), end; m != end; ++m) {
                ++seen;
                EXPECT_EQ(std::stoi((*m)[2]) * 2, std::stoi((*m)[1])) << e.path().filename().string() << ":" << number;
            }
    }
    EXPECT_GT(seen, 0) << "the pattern no longer finds the layouts' sliced discs";
}

}  // namespace
