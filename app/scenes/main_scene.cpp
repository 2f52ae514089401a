#include "app/scenes/main_scene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/board/pixel_art.hpp"
#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/data/utils.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/bonus_content_controller.hpp"
#include "app/gallery/bonus_content_so.hpp"
#include "app/gallery/calendar_catalogue.hpp"
#include "app/gallery/categories_screen_controller.hpp"
#include "app/gallery/content_loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/gallery/get_reorder_from_internet.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/gallery/order_change_settings_so.hpp"
#include "app/gallery/special_event_so.hpp"
#include "app/scenes/coloring_screen_scene.hpp"
#include "app/scenes/finish_scene.hpp"
#include "app/scenes/gallery_screen_scene.hpp"
#include "app/scenes/shell_scene.hpp"
#include "app/services/communication_controller.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/sound_controller.hpp"
#include "app/shell/toast_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/scene/scene_manager.hpp"

namespace app {

const char* const kOrderResource = "order_change_settings";

const char* const kCategoryNames[10] = {"Animals", "Anime",  "Architecture", "Character", "Fashion",
                                        "Food",    "Mandala", "Objects",     "PopArt",    "Transport"};

namespace {

// Controllers that outlive scene changes are made once per run.
template <class T>
T* Persistent(T* slot, const char* name) {
    if (slot) return slot;
    engine::Node* n = engine::Node::Create(name);
    engine::Node::DontDestroyOnLoad(n);
    return n->AddComponent<T>();
}

}  // namespace

// The shipped order, read once per run: a downloaded order replaces it in memory and stays for
// the rest of the run, across rebuilds of the scene.
OrderChangeSettingsSO& PictureOrder() {
    static OrderChangeSettingsSO order = [] {
        OrderChangeSettingsSO o;
        std::string why;
        if (auto text = engine::Resources::LoadText(kOrderResource); !text)
            engine::Log::Warn("no shipped picture order ({}); pictures show in index order", kOrderResource);
        else if (!o.FromJson(*text, &why))
            engine::Log::Warn("shipped picture order not used: {}", why);
        return o;
    }();
    return order;
}

void BuildMainScene(engine::SceneBuild&) {
    static Utils utils;  // the payload reader, for the whole run
    static BonusContentSO bonus = CalendarCatalogue::ShippedBonus();  // one configuration for the run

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

    OrderChangeSettingsSO& order = PictureOrder();
    engine::Node* services = engine::Node::Create("MainServices");
    if (!ProjectSettings::projectSettings) services->AddComponent<ProjectSettings>();
    services->AddComponent<ScreenControler>();
    auto* loader = services->AddComponent<ContentLoaderController>();
    loader->orderChangeSettings = &order;
    // The loader screen starts it when it closes; a main scene built without one (tests) starts
    // it right after the first build.
    loader->loadOnStart = !LoaderWrapper::loaderWrapper;
    auto* reorder = services->AddComponent<GetReorderFromInternet>();
    reorder->orderSettings = &order;
    reorder->reorderImplemented = false;  // no order server is configured

    // The gallery's first build reads both, so in this order and before it: the running event
    // (decided once per process), then the bonus releases (recomputed at every build).
    auto* events = services->AddComponent<CheckSpecialEvents>();
    events->eventsToCheck = CalendarCatalogue::ShippedEvents();
    events->Check();
    auto* bonusContent = services->AddComponent<BonusContentController>();
    bonusContent->bonusContentSo = &bonus;
    bonusContent->CheckTime();

    // The gallery comes first and My Works next: a scene is torn down last root first, so the
    // board, leaving, still finds the lists it saves into and the My Works tiles it refreshes.
    GalleryScreenParts gallery = LoadGalleryScreen({std::begin(kCategoryNames), std::end(kCategoryNames)});
    MyWorksController* myWorks = LoadMyWorksScreen();
    UseMyWorksHolder(gallery, myWorks->workHolder);
    ColoringScreenParts coloring = LoadColoringScreen();
    // A finished picture's bars and lists over the board, and the share screen over both.
    FinishParts finish = LoadFinish(coloring.screen, services);
    // The bars, drawer, dialogs, tutorial, credits and toast over every screen.
    ShellParts shell = LoadShell(myWorks);
    WireScreensToHeader(shell, gallery.screen, coloring.screen, finish.shareScreen);
    // Toasts keep clear of whichever bottom bar shows: the footer, the board's tools and
    // palette, a finished picture's action bar or the customization card.
    if (shell.toast) {
        auto& bars = shell.toast->bottomBars;
        if (shell.footer) bars.push_back(shell.footer->footer ? shell.footer->footer : shell.footer->node());
        if (coloring.screen) bars.push_back(coloring.screen->Find("Canvas/Tools"));
        if (finish.actions) bars.push_back(finish.actions->bar);
        if (finish.customize) bars.push_back(finish.customize->node()->Find("Card"));
        std::erase(bars, nullptr);
    }
    gallery.gallery->utils = &utils;
    gallery.gallery->orderChangeSettings = &order;
    gallery.gallery->bonusSettings = &bonus;
    // The app opens on the gallery; its first build (pool, tabs, lists, first tiles) runs as it shows.
    gallery.screenController->ActivateScreen(true);
}

}  // namespace app
