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

// The frames list of the customization bar: a picture over the board's edge. One instance, in
// `choosingFrameView`.
class ChoosingFrameView : public engine::BehaviourT<ChoosingFrameView>, public engine::InstanceSlot<ChoosingFrameView> {
public:
    static constexpr engine::Instance<ChoosingFrameView> choosingFrameView{};

    std::vector<std::shared_ptr<engine::Texture2D>> frameTextures;
    engine::Node* frameView = nullptr;  // the list panel
    engine::Node* frameParent = nullptr;
    engine::Node* itemTemplate = nullptr;
    engine::ScrollRect* scrolRect = nullptr;
    // The board's frame image (a sprite over the board).
    engine::Node* boardFrame = nullptr;

    ChoosingFrameView() = default;
    ChoosingFrameView(const ChoosingFrameView& other)
        : engine::BehaviourT<ChoosingFrameView>(other), engine::InstanceSlot<ChoosingFrameView>(other), frameTextures(other.frameTextures),
          frameView(other.frameView), frameParent(other.frameParent), itemTemplate(other.itemTemplate), scrolRect(other.scrolRect),
          boardFrame(other.boardFrame) {}

    void InitializeFrames();
    void GoToFrames();
    // "-1" hides the frame image and clears its picture; "k" shows frame k.
    void SetFrame(std::string_view name);
    const DecorationList& list() const { return list_; }

private:
    DecorationList list_;
};

}  // namespace app
