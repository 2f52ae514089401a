#include "app/scenes/main_scene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/scene/scene_manager.hpp"

namespace app {

const char* const kCategoryNames[10] = {"Animals", "Anime",  "Architecture", "Character", "Fashion",
                                        "Food",    "Mandala", "Objects",     "PopArt",    "Transport"};

namespace {

// A heart in three colors on an empty ground, for a build without any picture lists.
std::shared_ptr<PixelArtPhotoHolder> SamplePicture() {
    static const char* rows[] = {
        "............",  //
        "..11....11..",  //
        ".1221..1221.",  //
        "122221122221",  //
        "122222222221",  //
        "122222222221",  //
        ".1222222221.",  //
        "..12222221..",  //
        "...122221...",  //
        "....1221....",  //
        ".....11.....",  //
        "000000000000",
    };
    auto r = std::make_shared<PixelArtPhotoHolder>();
    r->width = 12;
    r->height = 12;
    r->colors = {{0.45f, 0.75f, 0.45f, 1.0f}, {0.55f, 0.08f, 0.16f, 1.0f}, {0.93f, 0.27f, 0.38f, 1.0f}};
    r->fields.assign(r->CellCount(), -1);
    r->isColored.assign(r->CellCount(), 0);
    for (int row = 0; row < 12; ++row)
        for (int x = 0; x < 12; ++x) {
            char c = rows[row][x];
            if (c != '.') r->fields[PixelArtPhotoHolder::CellIndex(x, 11 - row, 12)] = static_cast<std::int16_t>(c - '0');
        }
    return r;
}

// Controllers that outlive scene changes are made once per run.
template <class T>
T* Persistent(T* slot, const char* name) {
    if (slot) return slot;
    engine::Node* n = engine::Node::Create(name);
    engine::Node::DontDestroyOnLoad(n);
    return n->AddComponent<T>();
}

}  // namespace

void BuildMainScene(engine::SceneBuild&) {
    static Utils utils;  // the payload reader, for the whole run

    Persistent(CommunicationController::communicationController.get(), "CommunicationController");
    if (!SoundController::soundsController) {
        // Configured before it wakes, so its first start finds the sounds.
        engine::Node* n = engine::Node::Create("SoundController");
        n->SetActive(false);
        auto* sounds = n->AddComponent<SoundController>();
        sounds->audioMixer = SoundController::CreateDefaultMixer();
        sounds->GameSounds = SoundController::LoadDefaultSounds(*sounds->audioMixer);
        engine::Node::DontDestroyOnLoad(n);
        n->SetActive(true);
    }

    engine::Node* services = engine::Node::Create("MainServices");
    if (!ProjectSettings::projectSettings) services->AddComponent<ProjectSettings>();
    auto* gallery = services->AddComponent<AllCategoriesController>();
    gallery->utils = &utils;
    gallery->categoryNames.assign(std::begin(kCategoryNames), std::end(kCategoryNames));
    gallery->numberOfCategoriesToShow = static_cast<int>(gallery->categoryNames.size());
    gallery->LoadLists();

    ColoringScreenParts coloring = LoadColoringScreen();
    for (int i = 0; i < PixelArt::kInitialPoolSize; ++i) coloring.board->AddFieldToPool(i);

    // Until the gallery screen opens pictures, the board starts on the first one there is.
    PixelArt::currentCategory = 0;
    PixelArt::currentImage = 0;
    auto& first = gallery->multiHolder.front().newHolder;
    if (first.empty() || !first.front()) {
        engine::Log::Warn("no built-in pictures found; showing the sample picture");
        first.assign(1, SamplePicture());
        gallery->multiHolder.front().isStandIn = true;
    }
    gallery->nameOfCurrentPhoto = gallery->categoryNames.front() + "0";
    coloring.screenController->ActivateScreen(true);
}

}  // namespace app
