#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/finish/decoration_list.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace engine {
class Material;
class ScrollRect;
class Texture2D;
}  // namespace engine

namespace app {

// The effects list of the customization bar: an effect picture laid over every cell of the
// board through the one material all cell overlays share. One instance, in `choosingFilterView`.
class ChoosingFilterView : public engine::BehaviourT<ChoosingFilterView>, public engine::InstanceSlot<ChoosingFilterView> {
public:
    static constexpr engine::Instance<ChoosingFilterView> choosingFilterView{};
    // The effects list was opened.
    static inline bool filerClicked = false;

    // Scene-configured: the effect pictures (one cell's overlay each), in list order.
    std::vector<std::shared_ptr<engine::Texture2D>> effTextures;
    std::shared_ptr<engine::Material> effectsMat;
    engine::Node* filtersObject = nullptr;  // the list panel
    engine::Node* filterParent = nullptr;
    engine::Node* itemTemplate = nullptr;
    engine::ScrollRect* scrolRect = nullptr;

    // Whether the cell overlays are on.
    bool efectsEnabled = false;
    // The position NextEffect steps from; -1 is none.
    int activeEffect = -1;

    ChoosingFilterView() = default;
    ChoosingFilterView(const ChoosingFilterView& other)
        : engine::BehaviourT<ChoosingFilterView>(other), engine::InstanceSlot<ChoosingFilterView>(other), effTextures(other.effTextures),
          effectsMat(other.effectsMat), filtersObject(other.filtersObject), filterParent(other.filterParent),
          itemTemplate(other.itemTemplate), scrolRect(other.scrolRect) {}

    void InitializeEffects();
    // Opens the effects list, with the board framed for decorating.
    void GoToEfects();
    // "-1" takes the effect off every cell; "k" lays effect k over every cell. Other names are ignored.
    void SetEffect(std::string_view name);
    // The next effect after activeEffect; past the last one, none; after none, the first.
    void NextEffect();
    const DecorationList& list() const { return list_; }

private:
    DecorationList list_;
    // Each effect laid over the board on show, made on first use and kept while that board shows.
    std::vector<std::shared_ptr<engine::Texture2D>> overlays_;
    const void* overlaysFor_ = nullptr;
    int overlaysGeneration_ = -1;
};

}  // namespace app
