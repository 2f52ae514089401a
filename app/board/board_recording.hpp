#pragma once

#include <filesystem>

#include "app/board/board_session.hpp"
#include "app/data/coloring_recorder.hpp"

namespace app {

// The recording of the picture on the board: it hears every cell the session colors and keeps
// it, with the time, in room reserved when the picture was opened; the board's save points
// append what came since the last one to the picture's recording file.
class BoardRecording : public CellColoredObserver {
public:
    // Takes on the recording at `path` for the session's picture (see ColoringRecorder::Open);
    // an empty path records nothing.
    void Open(const BoardSession& session, const std::filesystem::path& path, std::string_view listName);
    void Close() { recorder_.Close(); }
    // Appends what was recorded since the last save; a failure is logged and the cells wait for
    // the next save point.
    void Save();
    // The picture was started over: a new, empty recording (the old file goes).
    void Restart() { recorder_.Restart(); }
    const std::filesystem::path& path() const { return recorder_.path(); }
    bool IsOpen() const { return recorder_.IsOpen(); }

    void CellColored(const ColorResult& result) override;

private:
    ColoringRecorder recorder_;
};

}  // namespace app
