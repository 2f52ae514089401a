/*
 * Builds the real main scene headlessly, waits for the content loader and compares the tiles with
 * the shipped lists. Each category page must hold exactly one tile per picture, while the
 * category's gallery row holds a short selection. It ends by opening one picture by category and
 * index.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "app/board/pixel_art.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/content_loader_controller.hpp"
#include "app/gallery/gallery_tiles.hpp"
#include "app/scenes/main_scene.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app::test {
namespace {

// The main scene as the app builds it, on the shipped pictures, until the loader is done.
TEST(RealCatalogue, EveryBuiltInPictureGetsItsPageTileOnceAndEveryRowAtMostFour) {
    // Stored settings are cleared first, so that values left by another test cannot change what
    // the scene builds.
    engine::SettingsStore::Reset();
    // Held in an optional so that the runner can be torn down explicitly at the end.
    std::optional<platform::HeadlessRunner> runner{std::in_place};
    runner->UseTempDataDir();
    engine::SceneManager::Register("MainScene", BuildMainScene);
    engine::SceneManager::LoadScene("MainScene");
    runner->RunFrames(3);
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    ASSERT_TRUE(gallery && gallery->built());
    // Loading is spread over frames. The limit of 2000 turns a loader that never finishes into a
    // failed assertion instead of a hang.
    for (int frame = 0; frame < 2000 && !ContentLoaderController::contentLoaderController->finished(); ++frame)
        runner->RunFrames(1);
    ASSERT_TRUE(ContentLoaderController::contentLoaderController->finished());

    std::size_t pictures = 0;
    for (int i = 0; i < gallery->numberOfCategoriesToShow; ++i) {
        const auto& list = gallery->multiHolder[static_cast<std::size_t>(i)].newHolder;
        const engine::Node* page = gallery->imagesHolderSingleCategory[static_cast<std::size_t>(i)];
        std::set<std::string> names;
        // insert reports false in second for a name already present, which is how duplicates are
        // caught. With equal sizes and each expected name found, there are no extra tiles either.
        for (const auto& tile : page->children()) EXPECT_TRUE(names.insert(tile->name).second) << tile->name << " twice";
        EXPECT_EQ(names.size(), list.size()) << gallery->categoryNames[static_cast<std::size_t>(i)];
        for (std::size_t j = 0; j < list.size(); ++j)
            EXPECT_TRUE(names.count(gallery->TileName(i, static_cast<int>(j)))) << gallery->TileName(i, static_cast<int>(j));
        EXPECT_LE(gallery_tiles::Count(gallery->contentHoldsersForGalery[static_cast<std::size_t>(i)]), 4);
        // Together with the upper limit this asks for exactly 4 tiles from four pictures up, and
        // for at least 2 when a category has two.
        EXPECT_GE(gallery_tiles::Count(gallery->contentHoldsersForGalery[static_cast<std::size_t>(i)]), std::min<int>(4, static_cast<int>(list.size())));
        pictures += list.size();
    }
    EXPECT_GT(pictures, 500u) << "the shipped catalogue";

    // A picture deep in a category opens as its tile would.
    EXPECT_EQ(gallery->OpenPictureByCode(3, 20), "");
    runner->RunFrames(2);
    ASSERT_NE(PixelArt::pixelArt->holder, nullptr);
    // Compares pointers: the board must work on the gallery's own record, not a copy.
    EXPECT_EQ(PixelArt::pixelArt->holder, gallery->RecordAt(3, 20));
    runner.reset();
}

}  // namespace
}  // namespace app::test
