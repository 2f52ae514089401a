/*
 * Walks the user through steps 0 to kLastState on an overlay whose node is switched on and off to
 * show and hide it. Enabling the node restarts at step 0, and Update moves one step on in a frame
 * with a tap. Steps change through SetState, which also decides what is visible. Skip, done and
 * back each log their own event and then meet in Close.
 */
#include "app/shell/tutorial_controller.hpp"

#include <string>

#include "app/data/settings_keys.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/ui/keyboard_focus.hpp"

namespace app {

namespace {

void LogEvent(const char* name) {
    if (CommunicationController::communicationController)
        CommunicationController::communicationController->LogEventToAnalytics(name);
}

// A tap or click ended this frame, or the keyboard pressed on the overlay itself.
bool TapReleased() {
    if (engine::Input::GetMouseButtonUp(0)) return true;
    // Several fingers lifted in the same frame still count as one tap.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended) return true;
    const bool key = engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::Space);
    // With the focus ring visible, Return and Space do not count as a tap here.
    return key && !engine::KeyboardFocus::ringVisible();
}

}  // namespace

TutorialController::TutorialController(const TutorialController& other)
    : engine::BehaviourT<TutorialController>(other), engine::InstanceSlot<TutorialController>(other),
      currentState(other.currentState) {}

void TutorialController::Awake() {
    engine::Node* self = node();
    for (int i = 0; i <= kLastState; ++i) {
        const std::string n = std::to_string(i);
        // Only positions beyond the list's end are looked up by name: with two states set
        // beforehand, State2 and State3 are searched for and the first two are kept.
        if (tutStates.size() <= static_cast<std::size_t>(i)) tutStates.push_back(FindNode(self, "State" + n));
        if (tutTexts.size() <= static_cast<std::size_t>(i)) tutTexts.push_back(FindNode(self, "Text" + n));
        if (tutMarks.size() <= static_cast<std::size_t>(i)) tutMarks.push_back(FindNode(self, "Mark" + n));
    }
    if (!skipButton) skipButton = FindNode(self, "skipButton");
    if (!doneButton) doneButton = FindNode(self, "doneButton");
    if (!tapHint) tapHint = FindNode(self, "Hint");
}

void TutorialController::Start() {
    if (skipButton) BindClick(skipButton->GetComponent<engine::Button>(), [this] { SkipClicked(); });
    if (doneButton) BindClick(doneButton->GetComponent<engine::Button>(), [this] { DoneClicked(); });
}

void TutorialController::OnEnable() {
    shownFrame_ = engine::Time::frameCount;
    SetState(0);
    LogEvent("ftu1_step5_tutorial_imp");
}

void TutorialController::Update() {
    if (engine::Time::frameCount == shownFrame_) return;
    // The last step ignores taps, so tapping cannot push currentState past kLastState.
    if (currentState != kLastState && TapReleased()) SetState(currentState + 1);
}

void TutorialController::Activate(bool show) {
    if (node()) node()->SetActive(show);
}

void TutorialController::ShowTutorialOnFirstEntry() {
    // The default 0 means that an entry not yet counted shows nothing, so the count has to be
    // raised before this call.
    if (engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, 0) == 1) Activate(true);
}

void TutorialController::SetState(int s) {
    currentState = s;
    // Skip only before the last step and done only on it, on every showing.
    ShowNode(doneButton, s == kLastState);
    ShowNode(skipButton, s != kLastState);
    ShowNode(tapHint, s != kLastState);
    for (std::size_t i = 0; i < tutStates.size(); ++i) {
        const bool here = static_cast<int>(i) == s;
        ShowNode(tutStates[i], here);
        if (i < tutTexts.size()) ShowNode(tutTexts[i], here);
        // Marks accumulate while states and texts swap: at step 2, marks 0 to 2 are on but only
        // state 2 is.
        if (i < tutMarks.size()) ShowNode(tutMarks[i], s >= static_cast<int>(i));
    }
}

void TutorialController::SkipClicked() {
    LogEvent("ftu1_step6_tutorial_skip_click");
    Close();
}

void TutorialController::DoneClicked() {
    LogEvent("ftu1_step6_tutorial_done_click");
    Close();
}

void TutorialController::SystemBackClicked() {
    LogEvent("ftu1_step6_tutorial_back_click");
    Close();
}

void TutorialController::Close() {
    // This is logged after skip and back as well as done, so it does not mean that all steps were
    // seen.
    LogEvent("ftu1_step6_tutorial_finished_all");
    Activate(false);
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
}

}  // namespace app
