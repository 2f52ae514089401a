/*
 * Builds the start-up scenes from layout files and code, and registers them with the scene manager
 * together with the main scene. A builder makes sure the invoker exists, loads its layout, finds
 * nodes by path and hands them to the controllers as plain pointers. Nodes a controller depends on
 * are fetched through throwing lookups, while texts and rounded corners are applied only where the
 * node is found. Rounded sprites and the gradient are drawn once and then shared. A scripted run
 * steps through the resulting screens by polling the controllers' static instances.
 */
#include "app/scenes/app_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>
#include <string>

#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_progress_bar.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "app/gallery/loading_scene_controller.hpp"
#include "app/scenes/main_scene.hpp"
#include "app/scenes/service_controllers.hpp"
#include "app/services/age_detection_canvas.hpp"
#include "app/services/app_review.hpp"
#include "app/services/busy_indicator.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/custom_gdpr_screen_controller.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/services/localization_manager.hpp"
#include "app/services/main_thread_invoker.hpp"
#include "app/services/neutral_age_screen_controller.hpp"
#include "app/services/privacy_policy_linked_text.hpp"
#include "app/services/under_age_disabler.hpp"
#include "app/services/wheel_arrow_button.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/render_layout.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/scene/layout.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_layout.hpp"

namespace app {

namespace {

// Fails at build time with the scene and the path in the message, so a renamed layout node shows
// up here and not as a null pointer during use. A null `from` counts as a missing node.
engine::Node* Require(engine::Node* from, const char* path, const char* what) {
    engine::Node* n = from ? from->Find(path) : nullptr;
    if (!n) throw engine::LayoutError(std::string(what) + ": no node " + path);
    return n;
}

// Tells a missing node from a node without the component: the first throws inside Require, the
// second here.
template <class T>
T* RequireComponent(engine::Node* from, const char* path, const char* what) {
    T* c = Require(from, path, what)->GetComponent<T>();
    if (!c) throw engine::LayoutError(std::string(what) + ": " + path + " lacks a component it needs");
    return c;
}

// A missing node or text component is skipped, so a layout may drop a label without breaking the
// build. `from` itself must not be null.
void SetText(engine::Node* from, const char* path, const std::string& text) {
    if (engine::Node* n = from->Find(path))
        if (auto* t = n->GetComponent<engine::Text>()) t->text = text;
}

void PaintBackground(engine::Node* background) {
    if (auto* img = background ? background->GetComponent<engine::Image>() : nullptr) {
        img->sprite = BrandGradient();
        img->color = engine::Color::white();
    }
}

// A white rounded square, sliced so any rectangle drawn with it keeps corners of `radius` units
// (a pill when the radius is half the height). Edges are smoothed over one pixel.
std::shared_ptr<engine::Sprite> RoundedSprite(int radius) {
    // The list lives as long as the program, and images with the same radius share one sprite.
    // Changing a returned sprite would therefore change every image that uses it.
    static std::vector<std::pair<int, std::shared_ptr<engine::Sprite>>> made;
    for (const auto& [r, sprite] : made)
        if (r == radius) return sprite;
    // Two corners plus a core two pixels wide: radius 8 gives an 18 pixel square with its centre
    // at 9. The borders of 8 set below leave those two middle pixels to stretch.
    const int side = 2 * radius + 2;
    auto tex = std::make_shared<engine::Texture2D>(side, side);
    tex->filterMode = engine::FilterMode::Bilinear;
    const float c = static_cast<float>(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance is measured from the edge of the two-pixel core, not from the centre, so
            // the straight sides stay straight. With radius 8, column 0 gives |0.5 - 9| - 1 = 7.5,
            // and columns 8 and 9 clamp to 0.
            const float dx = std::max(std::abs(static_cast<float>(x) + 0.5f - c) - 1.0f, 0.0f);
            const float dy = std::max(std::abs(static_cast<float>(y) + 0.5f - c) - 1.0f, 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            // Half a pixel is added so that coverage fades across the rim. With radius 8, the
            // middle of the left side has d = 7.5 and alpha 1, while the corner pixel has d of
            // about 10.6 and clamps to 0.
            const float a = std::clamp(static_cast<float>(radius) - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
        }
    tex->Apply();
    auto sprite = engine::Sprite::Create(tex);
    const auto r = static_cast<float>(radius);
    sprite->border = {r, r, r, r};
    made.emplace_back(radius, sprite);
    return sprite;
}

// Gives the images at these paths under `from` rounded corners.
void RoundCorners(engine::Node* from, std::initializer_list<std::pair<const char*, int>> paths) {
    for (const auto& [path, radius] : paths) {
        engine::Node* n = from->Find(path);
        auto* img = n ? n->GetComponent<engine::Image>() : nullptr;
        // Paths that lead to no image are passed over, so the lists may name optional decoration.
        if (!img) continue;
        img->sprite = RoundedSprite(radius);
        img->type = engine::Image::Type::Sliced;
    }
}

// Reaches direct children only; images deeper in the tree keep their sprites. A null parent is
// accepted, so the result of Find can be passed straight in.
void RoundChildren(engine::Node* parent, int radius) {
    if (!parent) return;
    for (const auto& child : parent->children())
        if (auto* img = child->GetComponent<engine::Image>()) {
            img->sprite = RoundedSprite(radius);
            img->type = engine::Image::Type::Sliced;
        }
}

// Registration comes before the load because the layout refers to behaviours by their registered
// names.
engine::LayoutResult LoadLayout(const char* file) {
    RegisterStartupBehaviours();
    return engine::Layout::Load(engine::Resources::Root() / "layouts" / file, nullptr);
}

// Queued answers of outside libraries run through this, from the first scene on.
void EnsureInvoker() {
    // Both scene builders that need the invoker call this, so the check keeps a later build from
    // adding another while one is set.
    if (MainThreadInvoker::_instance) return;
    engine::Node::Create("MainThreadInvoker")->AddComponent<MainThreadInvoker>();
}

}  // namespace

std::shared_ptr<engine::Sprite> BrandGradient() {
    // Drawn on the first call and kept for the rest of the run; later calls return the same
    // sprite.
    static std::shared_ptr<engine::Sprite> sprite = [] {
        // Small and bilinear: the gradient has no detail to lose.
        constexpr int w = 54, h = 96;
        auto tex = std::make_shared<engine::Texture2D>(w, h);
        tex->name = "brand-gradient";
        tex->filterMode = engine::FilterMode::Bilinear;
        const engine::Color a{0x7B / 255.0f, 0x5C / 255.0f, 1.0f, 1.0f};
        const engine::Color b{0x8F / 255.0f, 0x5C / 255.0f, 0xF0 / 255.0f, 1.0f};
        const engine::Color c{0xE0 / 255.0f, 0x6C / 255.0f, 0xC0 / 255.0f, 1.0f};
        // Plain linear blend of the three channels, with alpha fixed at 1 so the background stays
        // opaque.
        auto mix = [](engine::Color p, engine::Color q, float t) {
            return engine::Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, 1.0f};
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // 0 at the top-left corner, 1 at the bottom-right one (rows are stored bottom first).
                const float t = std::clamp((static_cast<float>(x) / (w - 1) + static_cast<float>(h - 1 - y) / (h - 1)) / 2.0f, 0.0f, 1.0f);
                // The middle colour sits at t = 0.5 and each half is stretched back to 0..1: t =
                // 0.25 is an even mix of a and b, t = 0.75 an even mix of b and c.
                tex->SetPixel(x, y, t < 0.5f ? mix(a, b, t * 2.0f) : mix(b, c, t * 2.0f - 1.0f));
            }
        tex->Apply();
        return engine::Sprite::Create(tex);
    }();
    return sprite;
}

void RegisterStartupBehaviours() {
    // The static initialiser runs its body once, however often the function is called. A new
    // behaviour used by a start-up layout has to be added here under the exact name the layout
    // uses.
    static const bool done = [] {
        engine::RegisterRenderLayout();
        engine::RegisterUiLayoutElements();
        engine::LayoutRegistry::RegisterBehaviour<GDPRController>("GDPRController");
        engine::LayoutRegistry::RegisterBehaviour<NeutralAgeScreenController>("NeutralAgeScreenController");
        engine::LayoutRegistry::RegisterBehaviour<AgeDetectionCanvas>("AgeDetectionCanvas");
        engine::LayoutRegistry::RegisterBehaviour<CustomGdprScreenController>("CustomGdprScreenController");
        engine::LayoutRegistry::RegisterBehaviour<PrivacyPolicyLinkedText>("PrivacyPolicyLinkedText");
        engine::LayoutRegistry::RegisterBehaviour<UnderAgeDisabler>("UnderAgeDisabler");
        engine::LayoutRegistry::RegisterBehaviour<WheelArrowButton>("WheelArrowButton");
        engine::LayoutRegistry::RegisterBehaviour<BusyIndicator>("BusyIndicator");
        engine::LayoutRegistry::RegisterBehaviour<LoaderWrapper>("LoaderWrapper");
        engine::LayoutRegistry::RegisterBehaviour<LoaderController>("LoaderController");
        engine::LayoutRegistry::RegisterBehaviour<LoaderProgressBar>("LoaderProgressBar");
        engine::LayoutRegistry::RegisterBehaviour<LoadingSceneController>("LoadingSceneController");
        return true;
    }();
    (void)done;
}

void BuildConsentScene(engine::SceneBuild&) {
    constexpr const char* what = "consent scene";
    EnsureInvoker();
    engine::LayoutResult layout = LoadLayout("consent_scene.xml");
    engine::Node* root = layout.root(0);
    auto* gdpr = root ? root->GetComponent<GDPRController>() : nullptr;
    if (!gdpr) throw engine::LayoutError("consent scene: the first node has no GDPRController");
    PaintBackground(root->Find("Background"));
    // The setting is read while the scene is being built, so a test has to change it before that.
    gdpr->neutralAgeRequired = buildHasAgeGate;
    gdpr->_loader = Require(root, "Busy", what);

    engine::Node* age = Require(root, "AgeScreen", what);
    auto* wheel = RequireComponent<NeutralAgeScreenController>(root, "AgeScreen", what);
    wheel->TransformsArray.clear();
    // Rows are taken in the order of the layout's children, so moving them there changes the order
    // the wheel sees.
    for (const auto& row : Require(age, "Panel/Rows", what)->children()) wheel->TransformsArray.push_back(row.get());
    wheel->confirmBtn = RequireComponent<engine::Button>(age, "ConfirmButton", what);
    auto* up = RequireComponent<WheelArrowButton>(age, "Panel/UpArrow", what);
    auto* down = RequireComponent<WheelArrowButton>(age, "Panel/DownArrow", what);
    // Press and release are bound separately, so the wheel learns when an arrow is let go as well
    // as when it is pushed. The closures hold a plain pointer to the wheel, which belongs to the
    // same layout tree as the arrows.
    up->onPressed = [wheel] { wheel->UpArrowPressed(); };
    up->onReleased = [wheel] { wheel->UpArrowReleased(); };
    down->onPressed = [wheel] { wheel->DownArrowPressed(); };
    down->onReleased = [wheel] { wheel->DownArrowReleased(); };
    SetText(age, "Title", LocalizationManager::ReturnLocalizedText(LocalizationManager::kAgeTitle));
    SetText(age, "Subtitle", LocalizationManager::ReturnLocalizedText(LocalizationManager::kAgeSubtitle));
    SetText(age, "ConfirmButton/Label", LocalizationManager::ReturnLocalizedText(LocalizationManager::kAgeConfirm));
    gdpr->_neutralAgeScreenController = wheel;

    engine::Node* form = Require(root, "ConsentForm", what);
    // The controller sits on the form node itself, while its button and text are looked up below
    // that node.
    auto* own = RequireComponent<CustomGdprScreenController>(root, "ConsentForm", what);
    own->acceptBtn = RequireComponent<engine::Button>(form, "AcceptButton", what);
    own->linkedText = RequireComponent<PrivacyPolicyLinkedText>(form, "Panel/LinkedText", what);
    SetText(form, "Title", LocalizationManager::ReturnLocalizedText(LocalizationManager::kFormTitle));
    SetText(form, "AcceptButton/Label", LocalizationManager::ReturnLocalizedText(LocalizationManager::kAcceptButton));
    gdpr->_customGdprScreenController = own;

    RoundChildren(root->Find("Busy"), 12);
    RoundCorners(age, {{"Panel", 40}, {"Panel/Highlight", 52}, {"ConfirmButton/Lip", 56}, {"ConfirmButton/Face", 56}});
    RoundCorners(form, {{"Panel", 40}, {"AcceptButton/Lip", 56}, {"AcceptButton/Face", 56}});
}

void BuildBridgeScene(engine::SceneBuild&) {
    constexpr const char* what = "loader";
    EnsureInvoker();
    // The wrapper must exist when the bridge wakes: it is made first, so it wakes first.
    if (!LoaderWrapper::loaderWrapper) {
        engine::LayoutResult layout = LoadLayout("loader.xml");
        engine::Node* root = layout.root(0);
        auto* wrapper = root ? root->GetComponent<LoaderWrapper>() : nullptr;
        if (!wrapper) throw engine::LayoutError("loader: the first node has no LoaderWrapper");
        // The controller is a component of this node, and the paths further down are relative to
        // it, not to the layout's root.
        engine::Node* screen = Require(root, "LoaderScreen", what);
        auto* loader = RequireComponent<LoaderController>(root, "LoaderScreen", what);
        wrapper->loaderController = loader;
        PaintBackground(screen->Find("Background"));
        loader->QuizNameTextForLocalization = RequireComponent<engine::Text>(screen, "AppName", what);
        loader->ContinueTextForLocalization = RequireComponent<engine::Text>(screen, "ContinueButton/Label", what);
        loader->totalLoadingProgress = RequireComponent<LoaderProgressBar>(screen, "Progress", what);
        loader->continueBtn = RequireComponent<engine::Button>(screen, "ContinueButton", what);
        loader->userClickBlockerBtn = RequireComponent<engine::Button>(screen, "UserClickBlocker", what);
        loader->preloader = Require(screen, "Preloader", what);
        RoundCorners(screen, {{"Logo", 64}, {"Logo/Amber", 20}, {"Logo/Pink", 20}, {"Logo/Teal", 20}, {"Logo/One", 20},
                              {"Progress/Track", 16}, {"ContinueButton/Lip", 56}, {"ContinueButton/Face", 56}});
        RoundChildren(screen->Find("Progress/Blocks"), 8);
        RoundChildren(screen->Find("Preloader"), 12);
    }
    // Guarded separately from the wrapper: either one may already exist from an earlier build, and
    // only the absent one is made.
    if (!CommunicationController::communicationController) {
        engine::Node* bridge = engine::Node::Create("CommunicationController");
        bridge->AddComponent<AppReview>();
        bridge->AddComponent<CommunicationController>();
    }
    // Runs on each build of this scene, outside both guards above.
    AddServiceControllers();
}

void BuildLoaderScene(engine::SceneBuild&) {
    engine::Node::Create("LoadingSceneController")->AddComponent<LoadingSceneController>();
}

// Takes at most one step per call and is meant to be called until it returns true. A typical run
// confirms the age in one call, accepts the form in a later one, then presses continue.
bool PassStartUpScreens() {
    constexpr int kReturningUserAge = 30;
    // While the consent controller exists the answer is false, even right after a step was taken.
    // With neither screen showing, the call does nothing and the caller tries again.
    if (GDPRController* gdpr = GDPRController::gdprController) {
        if (gdpr->_neutralAgeScreenController && gdpr->_neutralAgeScreenController->node()->activeInHierarchy())
            gdpr->UserAgeChoosen(kReturningUserAge);
        else if (gdpr->_customGdprScreenController && gdpr->_customGdprScreenController->node()->activeInHierarchy())
            gdpr->CustomGdprAccepted();
        return false;
    }
    LoaderController* loader = LoaderController::loaderController;
    // Without a loader there is nothing to close, so the active scene alone decides.
    if (!loader) return engine::SceneManager::GetActiveScene().name == kMainScene;
    if (loader->waitingForContinue()) loader->ContinueBtnClicked();
    // The loader is checked after the click, so a click that hides it at once can already give
    // true in the same call.
    return !loader->node()->activeSelf() && engine::SceneManager::GetActiveScene().name == kMainScene;
}

void RegisterAppScenes() {
    // Each load is logged by name as it starts to build.
    auto logged = [](const char* name, engine::SceneBuilder builder) {
        // Only the pointer to the name is kept, so it must outlive the registration; the scene
        // name constants do.
        return [name, builder = std::move(builder)](engine::SceneBuild& build) {
            // Logged before the builder runs, so a build that throws still leaves its scene's name
            // in the log.
            engine::Log::Info("loading scene {}", name);
            builder(build);
        };
    };
    // The order of these calls matters, as the scenes are meant to take indices 0 to 3.
    engine::SceneManager::Register(kConsentScene, logged(kConsentScene, BuildConsentScene));
    engine::SceneManager::Register(kBridgeScene, logged(kBridgeScene, BuildBridgeScene));
    engine::SceneManager::Register(kLoaderScene, logged(kLoaderScene, BuildLoaderScene));
    engine::SceneManager::Register(kMainScene, logged(kMainScene, BuildMainScene));
}

}  // namespace app
