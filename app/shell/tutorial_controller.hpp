#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The four-step tutorial overlay. One instance, in `tutorialController`; its node is the overlay.
class TutorialController : public engine::BehaviourT<TutorialController>, public engine::InstanceSlot<TutorialController> {
public:
    static constexpr engine::Instance<TutorialController> tutorialController{};
    static constexpr int kLastState = 3;

    std::vector<engine::Node*> tutStates;
    std::vector<engine::Node*> tutTexts;
    std::vector<engine::Node*> tutMarks;
    engine::Node* skipButton = nullptr;
    engine::Node* doneButton = nullptr;
    // "Tap anywhere to continue": not true on the last step.
    engine::Node* tapHint = nullptr;
    int currentState = 0;

    TutorialController() = default;
    TutorialController(const TutorialController& other);

    void Activate(bool show);
    // Shows the tutorial when this is the app's first entry (stored count exactly 1).
    void ShowTutorialOnFirstEntry();
    void SetState(int s);
    void SkipClicked();
    void DoneClicked();
    void SystemBackClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Close();
    // The frame in which the overlay appeared: the release of the press that opened it ends in
    // that frame and must not count as a tap on the tutorial.
    std::int64_t shownFrame_ = -1;
};

}  // namespace app
