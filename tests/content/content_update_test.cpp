// Reworking the built-in pictures must cost no player a picture: players of an earlier build may
// have started any picture of its lists, and their saved lists meet this build's lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/data/utils.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/resources.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using app::PixelArtPhotoHolder;
using app::PixelArtPhotoHolderMulti;

const std::filesystem::path kEarlier = std::filesystem::path(PIXELART_BINARY_DIR) / "tests" / "earlier-lists";

PixelArtPhotoHolderMulti EarlierList(const app::Utils& utils, const std::string& name) {
    const std::filesystem::path shipped = engine::Resources::Root();
    engine::Resources::SetRoot(kEarlier);
    auto list = utils.GetDataFromResourcesBYTES(name);
    engine::Resources::SetRoot(shipped);
    if (!list) throw std::runtime_error("no earlier list " + name);
    return *list;
}

// The same cells: a picture whose cells stayed may come with this build's shades of its colours.
bool SameCells(const PixelArtPhotoHolder& a, const PixelArtPhotoHolder& b) {
    return a.width == b.width && a.height == b.height && a.fields == b.fields;
}

// Every picture of every earlier list started, a third of them finished, in one run; every other
// one in the next, so the pictures nobody started show this build's versions.
TEST(ContentUpdate, NoPictureStartedOnTheEarlierListsIsLost) {
    ASSERT_TRUE(std::filesystem::exists(kEarlier)) << kEarlier;
    app::Utils utils;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kEarlier))
        if (e.path().extension() == ".bytes") names.push_back(e.path().stem().string());
    ASSERT_EQ(names.size(), 15u);
    int kept = 0;
    for (const int every : {1, 2}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name + ", every " + std::to_string(every));
            engine_test::TempDir data;
            engine::DataFolder::Set(data.path());
            PixelArtPhotoHolderMulti saved = EarlierList(utils, name);
            for (std::size_t k = 0; k < saved.newHolder.size(); k += every) {
                PixelArtPhotoHolder& r = *saved.newHolder[k];
                for (std::size_t c = 0; c < r.fields.size(); ++c)
                    r.isColored[c] = r.fields[c] >= 0 && (k % 3 == 0 || c % 7 == 0);
                r.isStarted = true;
                r.isFinished = k % 3 == 0;
            }
            utils.SaveDataToBYTES(name, saved);
            const auto shipped = utils.GetDataFromResourcesBYTES(name);
            ASSERT_TRUE(shipped);
            const auto loaded = utils.LoadSavedOrBuiltIn(name);
            ASSERT_TRUE(loaded);
            std::multimap<std::size_t, const PixelArtPhotoHolder*> byCells;
            for (const auto& r : loaded->newHolder)
                if (r) byCells.emplace(r->fields.size() * 31 + r->fields[r->fields.size() / 2] + 7, r.get());
            auto find = [&](const PixelArtPhotoHolder& want, bool withProgress) {
                auto [lo, hi] = byCells.equal_range(want.fields.size() * 31 + want.fields[want.fields.size() / 2] + 7);
                for (auto it = lo; it != hi; ++it) {
                    const PixelArtPhotoHolder& r = *it->second;
                    if (!SameCells(r, want) || (!withProgress && r.colors != want.colors)) continue;
                    if (!withProgress || (r.isColored == want.isColored && r.isStarted && r.isFinished == want.isFinished)) return true;
                }
                return false;
            };
            for (std::size_t k = 0; k < saved.newHolder.size(); k += every) {
                EXPECT_TRUE(find(*saved.newHolder[k], true)) << "started picture " << k << " is lost";
                ++kept;
            }
            // This build's pictures where nobody had started one are all there to be played.
            for (std::size_t k = 0; k < shipped->newHolder.size(); ++k)
                if (k >= saved.newHolder.size() || k % every != 0)
                    EXPECT_TRUE(find(*shipped->newHolder[k], false)) << "new picture " << k << " is not shown";
            EXPECT_GE(loaded->newHolder.size(), shipped->newHolder.size());
            engine::DataFolder::Reset();
        }
    }
    EXPECT_GT(kept, 1000);
}

}  // namespace
