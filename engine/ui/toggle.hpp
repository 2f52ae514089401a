#pragma once

#include <vector>

#include "engine/ui/graphic.hpp"
#include "engine/ui/node_ref.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips it. Its graphic (the check mark, found as "Background/Checkmark"
// or "Checkmark" when not set) shows only while it is on. In a group at most one toggle is on.
class Toggle : public ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    UIEvent<bool> onValueChanged;

    Graphic* graphic() const { return graphic_.Get(node()); }
    void SetGraphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(node()); }
    void SetGroup(ToggleGroup* g);
    // By name path from this node: "Checkmark", ".." for the parent.
    void SetGraphicPath(std::string path) {
        graphic_.SetPath(std::move(path));
        ShowGraphic();
    }
    void SetGroupPath(std::string path) { group_.SetPath(std::move(path)); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    NodeRef<Graphic> graphic_;
    NodeRef<ToggleGroup> group_;
};

// Keeps at most one of its toggles on; with allowSwitchOff false, exactly one once any is on.
// Toggles join the group they point at when they are enabled.
class ToggleGroup : public BehaviourT<ToggleGroup> {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : BehaviourT<ToggleGroup>(o), allowSwitchOff(o.allowSwitchOff) {}

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns the others off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
