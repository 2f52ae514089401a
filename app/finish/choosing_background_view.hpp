#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/finish/decoration_list.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"

namespace engine {
class ScrollRect;
class Texture2D;
}  // namespace engine

namespace app {

// The backgrounds list of the customization bar: a picture behind the board. One instance, in
// `choosingBackgroundView`.
class ChoosingBackgroundView : public engine::BehaviourT<ChoosingBackgroundView>, public engine::InstanceSlot<ChoosingBackgroundView> {
public:
    static constexpr engine::Instance<ChoosingBackgroundView> choosingBackgroundView{};
    // The backgrounds list was opened; with the effects flag it sends the back key to the effects page.
    static inline bool backgroundsbackClicked = false;

    std::vector<std::shared_ptr<engine::Texture2D>> backgroundTextures;
    engine::Node* backgroundsView = nullptr;  // the list panel
    engine::Node* backgroundParent = nullptr;
    engine::Node* itemTemplate = nullptr;
    engine::ScrollRect* scrolRect = nullptr;
    // The board's background image (a sprite behind the board's cells).
    engine::Node* boardBackground = nullptr;

    ChoosingBackgroundView() = default;
    ChoosingBackgroundView(const ChoosingBackgroundView& other)
        : engine::BehaviourT<ChoosingBackgroundView>(other), engine::InstanceSlot<ChoosingBackgroundView>(other),
          backgroundTextures(other.backgroundTextures), backgroundsView(other.backgroundsView), backgroundParent(other.backgroundParent),
          itemTemplate(other.itemTemplate), scrolRect(other.scrolRect), boardBackground(other.boardBackground) {}

    void InitializeBackgrounds();
    void GoToBackgrounds();
    // "-1" leaves the background image shown with no picture; "k" shows background k.
    void SetBackground(std::string_view name);
    const DecorationList& list() const { return list_; }

private:
    DecorationList list_;
};

}  // namespace app
