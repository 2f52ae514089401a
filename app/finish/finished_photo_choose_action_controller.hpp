#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The action bar under a finished picture: customize, share, save to the gallery, print, home. One
// instance, in `finishedPhotoChooseActionController`.
class FinishedPhotoChooseActionController : public engine::BehaviourT<FinishedPhotoChooseActionController>, public engine::InstanceSlot<FinishedPhotoChooseActionController> {
public:
    static constexpr engine::Instance<FinishedPhotoChooseActionController> finishedPhotoChooseActionController{};

    // The bar that is shown and hidden; the controller's own node when not set.
    engine::Node* bar = nullptr;
    engine::Node* custimizeButton = nullptr;
    engine::Node* shareButton = nullptr;
    engine::Node* homeButton = nullptr;
    engine::Node* saveButton = nullptr;
    engine::Node* printButton = nullptr;
    engine::Node* replayButton = nullptr;

    FinishedPhotoChooseActionController() = default;
    FinishedPhotoChooseActionController(const FinishedPhotoChooseActionController& other)
        : engine::BehaviourT<FinishedPhotoChooseActionController>(other), engine::InstanceSlot<FinishedPhotoChooseActionController>(other),
          bar(other.bar), custimizeButton(other.custimizeButton), shareButton(other.shareButton), homeButton(other.homeButton),
          saveButton(other.saveButton), printButton(other.printButton), replayButton(other.replayButton) {}

    void Activate(bool show) {
        if (engine::Node* n = bar ? bar : node()) n->SetActive(show);
    }
    void CustimizeClicked();
    void ShareClicked();
    void HomeClicked();
    // Public for the platform bridge's entry point as well as the save button.
    void SaveClicked();
    // The picture on the board as a numbered sheet to print.
    void PrintClicked();
    // Plays the picture's coloring again on the board; the bar comes back after it.
    void ReplayClicked();

protected:
    void Start() override;
};

// The same choices as a dialog: add an effect, add a background, share, home, close. One instance,
// in `finishedChooseActionDialog`. Home and close both return to the action bar.
class FinishedChooseActionDialog : public engine::BehaviourT<FinishedChooseActionDialog>, public engine::InstanceSlot<FinishedChooseActionDialog> {
public:
    static constexpr engine::Instance<FinishedChooseActionDialog> finishedChooseActionDialog{};

    engine::Node* addFilterButton = nullptr;
    engine::Node* addBackGroundButton = nullptr;
    engine::Node* shareButton = nullptr;
    engine::Node* homeButton = nullptr;
    engine::Node* closeButton = nullptr;

    FinishedChooseActionDialog() = default;
    FinishedChooseActionDialog(const FinishedChooseActionDialog& other)
        : engine::BehaviourT<FinishedChooseActionDialog>(other), engine::InstanceSlot<FinishedChooseActionDialog>(other),
          addFilterButton(other.addFilterButton), addBackGroundButton(other.addBackGroundButton), shareButton(other.shareButton),
          homeButton(other.homeButton), closeButton(other.closeButton) {}

    void ActivateDialog(bool show) {
        if (engine::Node* n = node()) n->SetActive(show);
    }
    void AddFilterClicked();
    void AddBackgroundlicked();
    void ShareClicked();
    void HomeClicked();
    void CloseClicked() { HomeClicked(); }

protected:
    void Start() override;
};

}  // namespace app
