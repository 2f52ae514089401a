/*
 * Runs the loader screen from showing it to hiding it. ActivateScene enables the node, which makes
 * OnEnable count the entry and reset the bar; LoadAppropriateLevel then fills the first part of
 * the bar for a fixed time, and LoadALevel loads the main scene and fills the rest. At the end the
 * screen closes by itself or waits for a tap, and the remaining gallery content starts to load.
 * Update moves the bar according to `requestInProgress` and `async`, so these must be set and
 * cleared in step with the coroutines.
 */
#include "app/gallery/loader_controller.hpp"

#include <climits>
#include <random>

#include "app/data/settings_keys.hpp"
#include "app/gallery/content_loader_controller.hpp"
#include "app/gallery/loader_progress_bar.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// Pause between the end of the simulated part and the start of the scene load.
constexpr double kAfterRequestSeconds = 0.2;
// Keeps the full bar visible for a moment before the screen moves on.
constexpr double kFullBarSeconds = 0.1;
constexpr double kClosingSeconds = 0.1;

// The generator is static, so it is seeded once and each pass draws a new speed from it.
float RandomSpeed() {
    static std::minstd_rand random{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.5f, 0.75f)(random);
}

}  // namespace

// Copies only the tuning values and the scene path. Widget pointers stay null until they are set
// for the copy, and a load or fade in progress is not carried over.
LoaderController::LoaderController(const LoaderController& other)
    : engine::BehaviourT<LoaderController>(other), engine::InstanceSlot<LoaderController>(other),
      FillAmountForSimulatingProgressOfRequest(other.FillAmountForSimulatingProgressOfRequest),
      speedForSimulatingProgress(other.speedForSimulatingProgress), scenePath(other.scenePath),
      maxTimeForJsonRequest(other.maxTimeForJsonRequest) {}

int LoaderController::ReadEntryCount() {
    const int stored = engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, 0);
    return stored < 0 ? 0 : stored;
}

// A stored 0 becomes 1 and 1 becomes 2; a negative count restarts at 1 and INT_MAX stays as it is.
int LoaderController::NextEntryCount(int count) {
    if (count < 0) return 1;
    return count == INT_MAX ? INT_MAX : count + 1;
}

float LoaderController::fillAmount() const { return totalLoadingProgress ? totalLoadingProgress->fillAmount() : 0.0f; }

void LoaderController::SetFillAmount(float fill) {
    if (totalLoadingProgress) totalLoadingProgress->SetFillAmount(fill);
}

// Turns false at the first tap, because the handlers switch `interactable` off before the screen
// is hidden.
bool LoaderController::waitingForContinue() const {
    return continueBtn && continueBtn->node() && continueBtn->node()->activeInHierarchy() && continueBtn->interactable;
}

void LoaderController::LogEvent(const char* name) const {
    if (CommunicationController* bridge = CommunicationController::communicationController) bridge->LogEventToAnalytics(name);
}

void LoaderController::SetButtonsInteractable(bool on) {
    if (continueBtn) continueBtn->interactable = on;
    if (userClickBlockerBtn) userClickBlockerBtn->interactable = on;
}

void LoaderController::Awake() {
    // The fade is optional: without a CanvasGroup the button simply appears at once.
    if (continueBtn && continueBtn->node()) continueFade_ = continueBtn->node()->GetComponent<engine::CanvasGroup>();
}

void LoaderController::Start() {
    // Bound here and not in OnEnable, which runs for every showing and would add another listener
    // each time.
    if (continueBtn) continueBtn->onClick.AddListener([this] { ContinueBtnClicked(); });
    if (userClickBlockerBtn) userClickBlockerBtn->onClick.AddListener([this] { BackgroundClicked(); });
}

void LoaderController::ActivateScene(const std::string& path) {
    scenePath = path;
    if (!node()) return;
    // Shown anew even when it is already up, so every pass counts and starts from an empty bar.
    if (node()->activeSelf()) node()->SetActive(false);
    node()->SetActive(true);
    // When the loader scene starts to load, the next step is an outside call to
    // LoadAppropriateLevel; only the fallback makes that call here.
    if (!engine::SceneManager::LoadSceneAsync(kLoaderScene)) {
        engine::Log::Error("no loader scene; loading {} directly", path);
        LoadAppropriateLevel();
    }
}

void LoaderController::OnEnable() {
    // Both buttons stay off until the main scene is loaded, so a tap can't close the loader early.
    SetButtonsInteractable(false);
    if (QuizNameTextForLocalization) QuizNameTextForLocalization->text = XmlParserController::ReturnLocalizedText(kTextAppName, true);
    if (ContinueTextForLocalization) ContinueTextForLocalization->text = XmlParserController::ReturnLocalizedText(kTextContinue, true);
    if (totalLoadingProgress) totalLoadingProgress->loadingText = XmlParserController::ReturnLocalizedText(kTextLoading, true);

    // The flags come from the count before this entry is added. A stored 0 means the first entry
    // and writes 1; a stored 1 means the second and writes 2. Adding first would shift both flags
    // by one entry.
    numOfEntries = ReadEntryCount();
    if (numOfEntries <= 0) {
        firstEntry = true;
        secondEntry = false;
        LogEvent("ftu1_step1_loading_scr_imp");
    } else {
        firstEntry = false;
        secondEntry = numOfEntries == 1;
        if (secondEntry) LogEvent("second_entry_loading_scr_imp");
    }
    numOfEntries = NextEntryCount(numOfEntries);
    engine::SettingsStore::SetInt(SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, numOfEntries);
    engine::SettingsStore::TrySave("counting the entry");

    speedForSimulatingProgress = RandomSpeed();
    requestInProgress = false;
    SetFillAmount(0.0f);
    if (preloader) preloader->SetActive(true);
    if (continueBtn && continueBtn->node()) continueBtn->node()->SetActive(false);
    continueFadeTime_ = -1.0f;
    // Drops the load of an earlier pass, so Update can't push the freshly emptied bar forward.
    async.reset();
}

void LoaderController::Update() {
    if (requestInProgress) {
        // Each frame covers a share of the remaining distance: from 0 towards 0.3, with a 0.02 s
        // frame and speed 0.6, the bar moves by 0.0036. It slows down near the mark and doesn't
        // pass it.
        SetFillAmount(engine::Mathf::Lerp(fillAmount(), FillAmountForSimulatingProgressOfRequest,
                                          engine::Time::deltaTime * speedForSimulatingProgress));
    } else if (async) {
        // Maps the load's progress onto the rest of the bar: with the mark at 0.3, a progress of
        // 0.5 shows as 0.65.
        const float p = FillAmountForSimulatingProgressOfRequest + (1.0f - FillAmountForSimulatingProgressOfRequest) * async->progress();
        // A load reports its progress in steps; the bar only ever moves forward.
        if (p > fillAmount()) SetFillAmount(p);
    }
    // A negative time means no fade is running. Unscaled time keeps the fade going whatever the
    // game's time scale; 0.05 s into the 0.2 s fade, alpha is 0.25.
    if (continueFade_ && continueFadeTime_ >= 0.0f) {
        continueFadeTime_ += engine::Time::unscaledDeltaTime;
        continueFade_->alpha = engine::Mathf::Clamp01(continueFadeTime_ / kContinueFadeSeconds);
        if (continueFadeTime_ >= kContinueFadeSeconds) continueFadeTime_ = -1.0f;
    }
}

void LoaderController::LoadAppropriateLevel() {
    SetFillAmount(0.0f);
    requestInProgress = true;
    StartCoroutine(CallToJsonrequestTimeChecker());
}

// A plain timer: it waits the full `maxTimeForJsonRequest` and looks at no request or result.
engine::Routine LoaderController::CallToJsonrequestTimeChecker() {
    co_await engine::WaitForSeconds(maxTimeForJsonRequest);
    requestInProgress = false;
    // The easing only approaches the mark, so the bar is set onto it, where the scene load's part
    // begins.
    SetFillAmount(FillAmountForSimulatingProgressOfRequest);
    co_await engine::WaitForSeconds(kAfterRequestSeconds);
    ContinueToMainScene();
}

void LoaderController::ContinueToMainScene() { StartCoroutine(LoadALevel(scenePath)); }

// The path is taken by value because the coroutine needs it beyond its waits, even if `scenePath`
// changes meanwhile.
engine::Routine LoaderController::LoadALevel(std::string path) {
    async = engine::SceneManager::LoadSceneAsync(path);
    if (!async) {
        engine::Log::Error("cannot load scene \"{}\"; closing the loader", path);
        // The screen still has to close on a failed load, or it would keep covering the app with
        // its buttons off.
        DaectivateLoaderScreen();
        co_return;
    }
    co_await async;
    async.reset();
    // The flag is static, so only the first successful load of the process can offer the continue
    // button; every later rebuild closes by itself.
    const bool firstLoad = FirstEntryInMainScene;
    FirstEntryInMainScene = false;
    SetFillAmount(1.0f);
    co_await engine::WaitForSeconds(kFullBarSeconds);
    if (firstLoad) {
        if (preloader) preloader->SetActive(false);
        SetButtonsInteractable(true);
        if (TutorialController::tutorialController) TutorialController::tutorialController->ShowTutorialOnFirstEntry();
        if (secondEntry && !firstEntry) LogEvent("second_entry_continue_btn_imp");
        // A first entry closes without a tap. A later entry waits for the button, unless
        // `wasGdprOrNeutralAgeScreenShown` is set, in which case it closes too.
        if (firstEntry)
            DaectivateLoaderScreen();
        else if (!GDPRController::wasGdprOrNeutralAgeScreenShown)
            ShowContinueButton();
        else
            DaectivateLoaderScreen();
    } else {
        DaectivateLoaderScreen();
    }
    // At once, also while the loader waits for the continue button.
    if (ContentLoaderController* content = ContentLoaderController::contentLoaderController) content->LoadRestOfContentAfterEntryInApp();
}

void LoaderController::ShowContinueButton() {
    if (!continueBtn || !continueBtn->node()) return;
    continueBtn->node()->SetActive(true);
    if (continueFade_) {
        // Alpha goes to 0 together with the timer start, so the button isn't seen at full strength
        // for a frame before Update fades it in.
        continueFade_->alpha = 0.0f;
        continueFadeTime_ = 0.0f;
    }
}

void LoaderController::DaectivateLoaderScreen() { StartCoroutine(DeactivateLoader()); }
void LoaderController::ContinueBtnAnimFinished() { StartCoroutine(DeactivateLoader()); }

// Hides the node after a short delay, and both the automatic and the tapped close end here.
engine::Routine LoaderController::DeactivateLoader() {
    co_await engine::WaitForSeconds(kClosingSeconds);
    if (node()) node()->SetActive(false);
}

void LoaderController::ContinueBtnClicked() {
    // Switching off both buttons first means a second tap, here or on the background, can't log or
    // close again.
    SetButtonsInteractable(false);
    if (SoundController* sounds = SoundController::soundsController) sounds->PlaySound(SoundController::SOUND_IDS::STANDARD_BTN_CLICK);
    numOfEntries = ReadEntryCount();
    if (firstEntry) {
        LogEvent("AcceptAndContunue_clicked");
        LogEvent("ftu1_step2_accept_btn_cl");
    } else if (secondEntry) {
        // Two events on purpose: one names the place tapped, the other is shared with
        // BackgroundClicked and so counts taps on either.
        LogEvent("second_entry_continue_btn_cl");
        LogEvent("second_entry_all_cl");
    }
    ContinueBtnAnimFinished();
}

void LoaderController::BackgroundClicked() {
    SetButtonsInteractable(false);
    if (secondEntry) {
        LogEvent("second_entry_background_cl");
        LogEvent("second_entry_all_cl");
    }
    DaectivateLoaderScreen();
}

}  // namespace app
