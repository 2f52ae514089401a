#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"

namespace app {

// The effects list of the customization bar. One instance, in `choosingFilterView`.
class ChoosingFilterView : public engine::BehaviourT<ChoosingFilterView> {
public:
    static inline ChoosingFilterView* choosingFilterView = nullptr;
    // The effects list was opened.
    static inline bool filerClicked = false;

    engine::Node* filtersObject = nullptr;  // the list panel

    ChoosingFilterView() { choosingFilterView = this; }
    ChoosingFilterView(const ChoosingFilterView& other)
        : engine::BehaviourT<ChoosingFilterView>(other), filtersObject(other.filtersObject) {
        choosingFilterView = this;
    }
    ~ChoosingFilterView() override {
        if (choosingFilterView == this) choosingFilterView = nullptr;
    }

    void InitializeEffects() {}
};

}  // namespace app
