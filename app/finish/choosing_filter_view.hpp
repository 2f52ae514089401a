#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace app {

// The effects list of the customization bar. One instance, in `choosingFilterView`.
class ChoosingFilterView : public engine::BehaviourT<ChoosingFilterView>, public engine::InstanceSlot<ChoosingFilterView> {
public:
    static constexpr engine::Instance<ChoosingFilterView> choosingFilterView{};
    // The effects list was opened.
    static inline bool filerClicked = false;

    engine::Node* filtersObject = nullptr;  // the list panel

    ChoosingFilterView() = default;
    ChoosingFilterView(const ChoosingFilterView& other)
        : engine::BehaviourT<ChoosingFilterView>(other), engine::InstanceSlot<ChoosingFilterView>(other), filtersObject(other.filtersObject) {}

    void InitializeEffects() {}
    // Back to the effects page of the customization bar.
    void GoToEfects() {}
};

}  // namespace app
