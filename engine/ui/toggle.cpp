/*
 * Flips toggles and keeps those of one group exclusive. Clicks and SetIsOn both end in
 * Toggle::Set, which stores the state, applies the group's rule, updates the graphic and raises
 * the event last. A group acts only on toggles registered with it, which they do when enabled or,
 * if already enabled, in SetGroup.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

namespace engine {

void Toggle::SetGraphic(Graphic* g) {
    graphic_.Set(node(), g);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* g) {
    // The old group is left before the reference changes, since group() resolves through it. A
    // disabled toggle only stores the reference and registers in OnEnable.
    if (ToggleGroup* old = group(); old && isActiveAndEnabled()) old->UnregisterToggle(this);
    group_.Set(node(), g);
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Awake() {
    Selectable::Awake();
    if (graphic_.empty()) {
        if (node()->Find("Background/Checkmark"))
            graphic_.SetPath("Background/Checkmark");
        else if (node()->Find("Checkmark"))
            graphic_.SetPath("Checkmark");
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group()) g->UnregisterToggle(this);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    bool was = isOn_;
    // Stored before the group is asked: when the only toggle on gets false, AnyTogglesOn finds
    // none, so the state returns to true, equals `was`, and no event is raised.
    isOn_ = on;
    ToggleGroup* g = group();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that must keep one on, the last one on stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ != was) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn_; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Otherwise Set would turn the last toggle back on.
    allowSwitchOff = true;
    auto list = toggles_;
    for (Toggle* t : list) t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // A copy, because callbacks may register or unregister toggles during the loop.
    auto list = toggles_;
    for (Toggle* t : list) {
        if (t == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

}  // namespace engine
