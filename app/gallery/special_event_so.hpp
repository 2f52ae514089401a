#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {
struct Sprite;
}

namespace app {

// One configured seasonal event: its list, title, picture count, art and date window.
struct SpecialEventSO {
    std::string specialEventName;
    int xmlIndex = -1;
    int numberOfPhotos = 0;
    std::shared_ptr<engine::Sprite> categoryIconSprite;
    std::shared_ptr<engine::Sprite> categoryBoxSprite;
    int startingDay = 1;
    int startingMonth = 1;
    int endingDay = 1;
    int endingMonth = 1;
    bool endsNextYear = false;

    // Runs now (local wall-clock time): the list ships and the window holds today.
    bool IsEventActive() const;
    // The window test alone, at a local date and time. The window runs from midnight of the first
    // day to midnight of the last day of `now`'s year; a wrapping one also from its start to the
    // year's end and from New Year to its end. A date that does not exist in `now`'s year
    // (29 February, 31 April) means no event that year.
    bool WindowContains(std::chrono::local_time<std::chrono::milliseconds> now) const;
};

// Chooses the running event once per process: the first of `eventsToCheck` that runs sets the
// `Constants` values. Run it before the gallery's first build, which reads them.
class CheckSpecialEvents : public engine::BehaviourT<CheckSpecialEvents> {
public:
    std::vector<SpecialEventSO> eventsToCheck;
    bool checkSpecialEvents = true;

    // Does nothing once an earlier call in this process has decided.
    void Check();
    // Tests only: lets the next Check() decide again and clears the running event.
    static void ResetForTest();

protected:
    void Start() override { Check(); }

private:
    static inline bool decided_ = false;
};

}  // namespace app
