#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/data/coloring_recording.hpp"

namespace app {

// Records the cells of the picture on the board as they are colored. A cell costs one write
// into storage reserved when the picture is opened; the file is touched only at a save point,
// which appends what came since the last one as one chunk.
class ColoringRecorder {
public:
    // Takes on the picture's recording at `path`: one of this picture goes on (its damaged tail
    // is dropped at the next save), anything else is replaced by a new one, a damaged file set
    // aside first. `fresh` (nothing of the picture colored yet) always starts a new one. Nothing
    // is written until cells are saved. Reads the file, so call it when the board is built.
    void Open(const std::filesystem::path& path, const RecordingHeader& header, bool fresh);
    // Forgets the picture; what was not saved is dropped.
    void Close();
    bool IsOpen() const { return open_; }

    // One colored cell at `seconds` of the app's clock. Never allocates, never touches a file.
    void Record(std::uint32_t cell, double seconds) {
        if (!open_ || cell >= cellCount_) return;
        const auto now = static_cast<std::int64_t>(std::floor(seconds * kRecordingTicksPerSecond));
        if (!clockSet_) {
            clockOrigin_ = now;
            clockSet_ = true;
        }
        std::int64_t tick = static_cast<std::int64_t>(firstTick_) + (now - clockOrigin_);
        if (tick < static_cast<std::int64_t>(lastTick_)) tick = lastTick_;
        lastTick_ = static_cast<std::uint32_t>(tick > 0xFFFFFFF0ll ? 0xFFFFFFF0ll : tick);
        if (cells_.size() == cells_.capacity()) return;  // every cell once: the room never runs out
        cells_.push_back(cell);
        ticks_.push_back(lastTick_);
    }

    // Appends the cells recorded since the last save as one chunk (writing the header first for
    // a new recording). Nothing happens without new cells. Throws StorageError; the cells stay
    // and go out with the next save.
    void Save();
    // A new, empty recording for the same picture (the picture was restarted): the old file goes.
    void Restart();

    std::size_t pending() const { return cells_.size(); }
    const std::filesystem::path& path() const { return path_; }

private:
    void Reserve();
    void TakeFileState();

    bool open_ = false;
    std::filesystem::path path_;
    RecordingHeader header_;
    std::uint32_t cellCount_ = 0;
    // The file holds a header (and `validBytes_` whole bytes) of this picture's recording.
    bool onDisk_ = false;
    std::size_t validBytes_ = 0;
    RecordingCursor cursor_;
    // Ticks go on from the last saved one; the app's clock starts anew with every run.
    std::uint32_t firstTick_ = 0;
    std::uint32_t lastTick_ = 0;
    bool clockSet_ = false;
    std::int64_t clockOrigin_ = 0;
    std::vector<std::uint32_t> cells_;
    std::vector<std::uint32_t> ticks_;
    std::vector<std::uint8_t> chunk_;
};

}  // namespace app
