/*
 * Builds a complete gallery scene for tests from a few small pictures made in memory. A test sets
 * the fixture's option fields, then calls Build, which writes the picture lists to a temporary
 * resource folder, points the engine at it, starts a headless runner and loads a scene with the
 * gallery, the works screen and the coloring screen. The scene's components keep pointers to the
 * fixture's own utils, order and bonus objects, so those must outlive the runner. Once Build
 * returns, the small accessors find rows, pages and tiles and read their labels.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/categories_screen_controller.hpp"
#include "app/gallery/content_loader_controller.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/gallery/order_change_settings_so.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/scenes/gallery_screen_scene.hpp"
#include "app/scenes/shell_scene.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::test {

// A w x h picture of one number; `colored` of its cells (in cell order) are colored.
inline std::shared_ptr<PixelArtPhotoHolder> Picture(int w, int h, int colored = 0, int colors = 1) {
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->width = w;
    r->height = h;
    // Colors differ in red only: 0.2, 0.3, 0.4 and so on. Nine is the largest count that keeps red
    // within 1.
    for (int k = 0; k < colors; ++k) r->colors.push_back({0.2f + 0.1f * static_cast<float>(k), 0.5f, 0.3f, 1.0f});
    // Every cell gets number 0 however many colors were asked for, so further colors exist in the
    // palette but no cell uses them.
    r->fields.assign(r->CellCount(), 0);
    r->isColored.assign(r->CellCount(), 0);
    // A count above the number of cells stops at the last cell and the picture is then finished.
    // For 2 x 2, colored = 3 gives started but unfinished, and 4 or more gives finished.
    for (int c = 0; c < colored && static_cast<std::size_t>(c) < r->CellCount(); ++c) r->isColored[static_cast<std::size_t>(c)] = 1;
    r->isStarted = colored > 0;
    r->isFinished = static_cast<std::size_t>(colored) >= r->CellCount();
    return r;
}

// The gallery screen, with the coloring screen beside it, built on a tiny catalogue of its own:
// the lists are written as built-in resources into a resource folder of the test, next to the
// app's layouts, interface art and texts.
class GalleryTest : public ::testing::Test {
protected:
    // Category i gets lists[i]; a list given as nullopt has no resource at all.
    using Lists = std::vector<std::optional<std::vector<std::shared_ptr<PixelArtPhotoHolder>>>>;

    void SetUp() override {
        engine::SettingsStore::Reset();
        PixelArt::currentCategory = PixelArt::currentImage = 0;
        // The real root has to be read here, before Build points the engine at the test's folder.
        // The shared folders are linked, not copied; picture lists are left out so that only those
        // written by the test are found.
        const std::filesystem::path real = engine::Resources::Root();
        for (const char* shared : {"layouts", "UI", "Localization"})
            std::filesystem::create_directory_symlink(real / shared, resources / shared);
    }
    void TearDown() override {
        // The runner goes first, while the fixture objects its scene points to still exist and the
        // resource root is still the test's own.
        runner.reset();
        engine::Resources::ResetRoot();
        engine::SettingsStore::Reset();
    }

    static std::vector<std::string> Names(std::size_t n) {
        static const char* all[] = {"Animals", "Anime", "Architecture", "Character", "Fashion",
                                    "Food", "Mandala", "Objects", "PopArt", "Transport"};
        // The table holds ten names, so n may be at most 10.
        return {all, all + n};
    }

    void WriteList(const std::string& name, const std::vector<std::shared_ptr<PixelArtPhotoHolder>>& records) {
        PixelArtPhotoHolderMulti list;
        list.Initialize(records);
        // Lists pass through the app's own serializer, so the gallery reads them the way it reads
        // built-in ones. The bytes stay alive in this local while the view over them is written.
        auto bytes = Utils{}.ToByteArray(list);
        resources.Write(name + ".bytes", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Writes the lists, builds the scene and runs the first build (the gallery shows at once).
    void Build(const Lists& lists, bool withLoader = false) {
        names = Names(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (lists[i]) WriteList(names[i], *lists[i]);
        engine::Resources::SetRoot(resources.path());
        runner.emplace(screenWidth, screenHeight);
        runner->UseTempDataDir();
        // The flag is captured by value because the lambda outlives this call in the scene
        // registry; the rest is read through the fixture when the scene is built.
        engine::SceneManager::Register("GalleryTest", [this, withLoader](engine::SceneBuild&) {
            engine::Node* services = engine::Node::Create("Services");
            auto* settings = services->AddComponent<ProjectSettings>();
            settings->numberOfCategories = static_cast<int>(names.size());
            settings->isSingleCategoryApp = singleLayout;
            settings->numberOfPhotosInCategories.assign(names.size(), 0);
            // Categories beyond the end of configuredCounts get 0, so a test may list only the
            // first few.
            for (std::size_t i = 0; i < names.size(); ++i)
                settings->numberOfPhotosInCategories[i] = configuredCounts.size() > i ? configuredCounts[i] : 0;
            services->AddComponent<ScreenControler>();
            footer = engine::Node::Create("Footer")->AddComponent<FooterController>();
            loader = services->AddComponent<ContentLoaderController>();
            loader->orderChangeSettings = &order;
            loader->loadOnStart = withLoader;
            parts = LoadGalleryScreen(names);
            myWorks = LoadMyWorksScreen();
            // Needs both screens loaded, as it joins the gallery's parts to the holder inside the
            // works screen.
            UseMyWorksHolder(parts, myWorks->workHolder);
            coloring = LoadColoringScreen();
            parts.gallery->utils = &utils;
            parts.gallery->orderChangeSettings = &order;
            parts.gallery->bonusSettings = &bonus;
            // Comes last so that the gallery already has its helpers and settings when it is
            // shown.
            parts.screenController->ActivateScreen(true);
        });
        engine::SceneManager::LoadScene("GalleryTest");
        runner->RunFrames(2);
        // A fatal failure leaves Build only; the calling test goes on unless it checks for it.
        ASSERT_TRUE(gallery().built());
    }

    AllCategoriesController& gallery() { return *parts.gallery; }
    // The index is not checked. Row and Page are usable only after Build has filled parts.
    engine::Node* Row(int i) { return gallery().contentHoldsersForGalery[static_cast<std::size_t>(i)]; }
    engine::Node* Page(int i) { return gallery().imagesHolderSingleCategory[static_cast<std::size_t>(i)]; }

    // Names of the tiles of a container, in order; only shown ones unless `all`.
    static std::vector<std::string> Tiles(const engine::Node* container, bool all = false) {
        std::vector<std::string> out;
        // Tiles waiting to be destroyed can still be among the children, so they are skipped even
        // when hidden ones are wanted.
        for (const auto& c : container->children())
            if (!c->isPendingDestroy() && (all || c->activeSelf())) out.push_back(c->name);
        return out;
    }
    static std::string Label(engine::Node* tile, const char* path) {
        engine::Node* n = tile ? tile->Find(path) : nullptr;
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        // The marker keeps a missing tile, node or text component apart from a label that is
        // present but empty.
        return t ? t->text.get() : std::string("<none>");
    }
    static bool Shows(engine::Node* tile, const char* path) {
        engine::Node* n = tile ? tile->Find(path) : nullptr;
        // False also when the tile or the path does not exist, so it does not prove that a hidden
        // node is there.
        return n && n->activeSelf();
    }

    // Members are destroyed in reverse order, so the folder and the settings objects declared
    // above the runner outlast it.
    engine_test::TempDir resources;
    Utils utils;
    OrderChangeSettingsSO order;
    BonusContentSO bonus;
    std::vector<int> configuredCounts;
    bool singleLayout = false;
    int screenWidth = 1080, screenHeight = 1920;
    std::vector<std::string> names;
    std::optional<platform::HeadlessRunner> runner;
    FooterController* footer = nullptr;
    ContentLoaderController* loader = nullptr;
    ColoringScreenParts coloring;
    MyWorksController* myWorks = nullptr;
    GalleryScreenParts parts;
};

// n unfinished, unstarted 2 x 2 pictures.
inline std::vector<std::shared_ptr<PixelArtPhotoHolder>> Fresh(int n) {
    std::vector<std::shared_ptr<PixelArtPhotoHolder>> v;
    // Each picture is a separate object, so changing one leaves the others fresh.
    for (int i = 0; i < n; ++i) v.push_back(Picture(2, 2));
    return v;
}

}  // namespace app::test
