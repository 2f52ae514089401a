#pragma once

#include <atomic>
#include <filesystem>
#include <memory>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/routine.hpp"

namespace app {

struct PixelArtPhotoHolder;

// Makes a picture's time-lapse GIF and saves it to the device gallery: the GIF is drawn and
// written beside the interface, which goes on drawing frames (the time-lapse buttons show how far
// it got), then handed to the gallery on the interface thread with the saved toast. One at a
// time. One instance, in `timeLapseController`; it sits on the services node, which is always
// showing, so leaving a screen never stops a time-lapse on its way.
class TimeLapseController : public engine::BehaviourT<TimeLapseController>, public engine::InstanceSlot<TimeLapseController> {
public:
    static constexpr engine::Instance<TimeLapseController> timeLapseController{};

    TimeLapseController() = default;
    TimeLapseController(const TimeLapseController& other)
        : engine::BehaviourT<TimeLapseController>(other), engine::InstanceSlot<TimeLapseController>(other) {}

    // Starts the time-lapse of `record` from its recording at `recording` (a missing or damaged
    // one replays the cells in cell order). False, and nothing starts, while one is on its way.
    bool SaveTimeLapse(const PixelArtPhotoHolder& record, const std::filesystem::path& recording);
    bool busy() const { return job_ != nullptr; }
    // 0..1 of the GIF written; 0 when none is on its way.
    float progress() const;
    // The recording of the picture at `index` of the list with category code `category`; empty
    // when the gallery does not know that list.
    static std::filesystem::path RecordingOf(int category, int index);
    // The data-folder file the GIF is written to before it goes to the gallery.
    static std::filesystem::path OutputPath();
    // The saved toast's text number.
    static constexpr int kSavedText = 133;

    struct Job {
        std::atomic<float> progress{0.0f};
        std::atomic<bool> done{false};
        std::string error;  // set by the worker before `done`
    };

protected:
    // A routine stopped with its owner leaves no time-lapse marked as on its way.
    void OnDisable() override { job_.reset(); }
    // The app ending waits for a time-lapse on its way (it takes well under a second) and saves it.
    void OnApplicationQuit() override;

private:
    engine::Routine Export();
    void Deliver(std::shared_ptr<Job> job);

    std::shared_ptr<Job> job_;
};

}  // namespace app
