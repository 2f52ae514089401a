#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Node;
}

namespace app {

struct PixelArtPhotoHolder;

// The My Works screen: the pictures the user has started and made. One instance, in
// `myWorksController`.
class MyWorksController : public engine::BehaviourT<MyWorksController>, public engine::InstanceSlot<MyWorksController> {
public:
    static constexpr engine::Instance<MyWorksController> myWorksController{};

    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;
    // The My Works tiles (the gallery's `myWorkHolder`), the list view and the empty view.
    engine::Node* workHolder = nullptr;
    engine::Node* workAll = nullptr;
    engine::Node* emptyAll = nullptr;

    // Which tiles show: every one, the unfinished or the finished pictures.
    enum class Filter { All = 0, InProgress = 1, Finished = 2 };
    // The filter bar's parts in Filter order, each a button with a "Thumb" marking the chosen one.
    std::array<engine::Node*, 3> filterButtons{};

    MyWorksController() = default;
    MyWorksController(const MyWorksController& other)
        : engine::BehaviourT<MyWorksController>(other), engine::InstanceSlot<MyWorksController>(other), screen(other.screen),
          workHolder(other.workHolder), workAll(other.workAll), emptyAll(other.emptyAll), filterButtons(other.filterButtons),
          filter_(other.filter_) {}

    // Shows or hides the screen. Either way the footer shows and the header's back button too;
    // while shown the header reads "My Works" and the footer marks its tab.
    void ActivateScreen(bool show);
    engine::Node* ScreenNode() const;

    // Newest edit first, stable for equal times; a tile without a stored time counts as now (the
    // clock is read once per sort). Tiles the filter leaves out are hidden. Nothing to show: the
    // empty view instead of the list.
    void SortChildrenByTimeStamp();

    Filter filter() const { return filter_; }
    // Chooses the filter, marks its part of the bar and sorts again.
    void SetFilter(Filter f);
    // Whether a picture passes the filter; a tile whose picture is unknown always shows.
    static bool Passes(Filter f, const PixelArtPhotoHolder* record);
    // The edit time a tile sorts by: its stored time, or `now` when none is stored or readable.
    static std::int64_t EditTimeOf(const engine::Node& tile, std::int64_t now);

protected:
    void Start() override;
    void OnEnable() override { SortChildrenByTimeStamp(); }
    // The tiles go with this screen: the gallery stops making them rather than keep a dangling holder.
    void OnDestroy() override;

private:
    void MarkFilter();
    Filter filter_ = Filter::All;
};

}  // namespace app
