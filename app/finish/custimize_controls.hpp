#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"
#include "engine/render/color.hpp"

namespace app {

// The customization bar of a finished picture: tabs for effects, backgrounds and frames, done and
// restart. It sits on its own node, which shows and hides with it. One instance, in
// `custimizeControls`.
class CustimizeControls : public engine::BehaviourT<CustimizeControls>, public engine::InstanceSlot<CustimizeControls> {
public:
    static constexpr engine::Instance<CustimizeControls> custimizeControls{};

    // Scene-configured. A tab's look: its "Highlight" part shows while it is the active tab and
    // its "Label" text takes the tab's active colour, else `inactiveColor`.
    engine::Node* AddTectureButton = nullptr;
    engine::Node* AddBackgroundeButton = nullptr;
    engine::Node* AddFrameButton = nullptr;
    engine::Node* DoneEditingButton = nullptr;
    engine::Node* RestartButton = nullptr;
    engine::Color activeColorTextForTexture{0.12f, 0.11f, 0.18f, 1.0f};
    engine::Color activeColorTextForBackround{0.12f, 0.11f, 0.18f, 1.0f};
    engine::Color activeColorTextForFrame{0.12f, 0.11f, 0.18f, 1.0f};
    engine::Color inactiveColor{0.48f, 0.46f, 0.56f, 1.0f};

    CustimizeControls() = default;
    CustimizeControls(const CustimizeControls& other)
        : engine::BehaviourT<CustimizeControls>(other), engine::InstanceSlot<CustimizeControls>(other),
          AddTectureButton(other.AddTectureButton), AddBackgroundeButton(other.AddBackgroundeButton), AddFrameButton(other.AddFrameButton),
          DoneEditingButton(other.DoneEditingButton), RestartButton(other.RestartButton),
          activeColorTextForTexture(other.activeColorTextForTexture), activeColorTextForBackround(other.activeColorTextForBackround),
          activeColorTextForFrame(other.activeColorTextForFrame), inactiveColor(other.inactiveColor) {}

    // Shows the bar; or hides it together with the three lists.
    void Activate(bool show);
    // Drops the background and frame pictures made for the picture that was on the board.
    void ClearTexturesUsedForCustimizingPhoto();

    // The tabs.
    void AddTexturelicked();
    void AddbackgroundClicked();
    void AddFrameClicked();
    void DoneEditingClicked();
    void RestartClicked();

    // Opens one list panel: the board framed for decorating, palette, tools and the other lists
    // hidden, the list at its start. Each view's GoTo calls it with its own panel.
    static void OpenList(engine::Node* panel);
    // Which tab shows as active: 0 effects, 1 backgrounds, 2 frames.
    void SelectTab(int tab);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool bound_ = false;
};

}  // namespace app
