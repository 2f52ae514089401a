#include "app/finish/time_lapse_controller.hpp"

#include <chrono>
#include <exception>
#include <thread>

#include "app/data/coloring_recording.hpp"
#include "app/data/pixel_art_photo_holder.hpp"
#include "app/finish/replay_schedule.hpp"
#include "app/finish/time_lapse_gif.hpp"
#include "app/gallery/list_names.hpp"
#include "app/services/communication_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"

namespace app {

std::filesystem::path TimeLapseController::RecordingOf(int category, int index) {
    return RecordingPathOf({category, index});
}

std::filesystem::path TimeLapseController::OutputPath() { return engine::DataFolder::File("time_lapse.gif"); }

float TimeLapseController::progress() const { return job_ ? job_->progress.load() : 0.0f; }

bool TimeLapseController::SaveTimeLapse(const PixelArtPhotoHolder& record, const std::filesystem::path& recording) {
    if (job_) return false;
    std::filesystem::path out;
    try {
        out = OutputPath();
    } catch (const std::exception& ex) {
        engine::Log::Error("cannot make the time-lapse: {}", ex.what());
        return false;
    }
    auto job = std::make_shared<Job>();
    // The worker has copies of its own: the record may change or go while it draws.
    std::thread([job, record, recording, out] {
        try {
            const std::optional<ColoringRecording> cells = ReadRecording(recording);
            const ReplaySchedule schedule = MakeReplaySchedule(record, cells ? &*cells : nullptr);
            const std::vector<std::uint8_t> gif =
                EncodeTimeLapseGif(record, schedule, [&job](float p) { job->progress.store(0.95f * p); });
            engine::WriteFileAtomic(out, gif);
        } catch (const std::exception& ex) {
            job->error = ex.what();
        }
        job->done.store(true);
    }).detach();
    job_ = job;
    StartCoroutine(Export());
    return true;
}

engine::Routine TimeLapseController::Export() {
    // The frame holds the job; the wait's predicate only points at it. This compiler's
    // coroutines released a shared_ptr once too often when a parameter or a temporary of the
    // co_await held one.
    const std::shared_ptr<Job> job = job_;
    const Job* waited = job.get();
    co_await engine::WaitUntil([waited] { return waited->done.load(); });
    if (job_ == job) Deliver(job);
}

void TimeLapseController::OnApplicationQuit() {
    std::shared_ptr<Job> job = job_;
    if (!job) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!job->done.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (job->done.load()) Deliver(job);
}

void TimeLapseController::Deliver(std::shared_ptr<Job> job) {
    // Held by value: job_ may be the last other owner, and it goes first.
    job_.reset();
    if (!job->error.empty()) {
        engine::Log::Error("cannot make the time-lapse: {}", job->error);
        return;
    }
    const std::string path = OutputPath().string();
    if (CommunicationController* bridge = CommunicationController::communicationController)
        bridge->SaveImage(path, kSavedText);
    else
        engine::Log::Info("no platform bridge to save {} to the gallery", path);
}

}  // namespace app
