#pragma once

#include <memory>
#include <string>

#include "engine/core/async_operation.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Node;
class Text;
}  // namespace engine

namespace app {

class LoaderProgressBar;

// The loader screen that covers every (re)build of the main scene: the app's name, a progress
// bar, the entry count, the background load of the main scene, and then either closing by itself
// or waiting for the continue button.
class LoaderController : public engine::BehaviourT<LoaderController>, public engine::InstanceSlot<LoaderController> {
public:
    static constexpr engine::Instance<LoaderController> loaderController{};

    static constexpr const char* kLoaderScene = "LoaderScene";
    static constexpr int kTextAppName = 0;
    static constexpr int kTextContinue = 57;
    static constexpr int kTextLoading = 58;
    // How long the continue button takes to fade in.
    static constexpr float kContinueFadeSeconds = 0.2f;

    float FillAmountForSimulatingProgressOfRequest = 0.3f;
    float speedForSimulatingProgress = 1.0f;
    static inline bool FirstEntryInMainScene = true;
    engine::Text* QuizNameTextForLocalization = nullptr;
    engine::Text* ContinueTextForLocalization = nullptr;
    LoaderProgressBar* totalLoadingProgress = nullptr;
    engine::Button* continueBtn = nullptr;
    engine::Button* userClickBlockerBtn = nullptr;
    engine::Node* preloader = nullptr;
    static inline bool secondEntry = false;
    static inline bool firstEntry = false;
    std::string scenePath;
    bool requestInProgress = false;
    std::shared_ptr<engine::AsyncOperation> async;
    static inline int numOfEntries = 0;
    float maxTimeForJsonRequest = 2.0f;

    LoaderController() = default;
    LoaderController(const LoaderController& other);

    void ActivateScene(const std::string& path);
    void LoadAppropriateLevel();
    void ContinueToMainScene();
    void DaectivateLoaderScreen();
    void ContinueBtnAnimFinished();
    void ContinueBtnClicked();
    void BackgroundClicked();

    float fillAmount() const;
    void SetFillAmount(float fill);
    // The loader waits for a tap on the continue button or the background.
    bool waitingForContinue() const;

    // The stored entry count as the loader reads it: never below 0.
    static int ReadEntryCount();
    // One more entry, saturating instead of overflowing.
    static int NextEntryCount(int count);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine CallToJsonrequestTimeChecker();
    engine::Routine LoadALevel(std::string path);
    engine::Routine DeactivateLoader();
    void SetButtonsInteractable(bool on);
    void ShowContinueButton();
    void LogEvent(const char* name) const;

    engine::CanvasGroup* continueFade_ = nullptr;
    float continueFadeTime_ = -1.0f;
};

}  // namespace app
