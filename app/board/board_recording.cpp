/*
 * Passes the session's colored cells to the recorder with the engine time, once Open has tied it
 * to a picture's file.
 */
#include "app/board/board_recording.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace app {

void BoardRecording::Open(const BoardSession& session, const std::filesystem::path& path, std::string_view listName) {
    const PixelArtPhotoHolder* r = session.record();
    if (!r || path.empty()) {
        recorder_.Close();
        return;
    }
    // One colored cell is enough to make this false; a picture with none starts a fresh recording.
    const bool fresh = std::none_of(r->isColored.begin(), r->isColored.end(), [](std::uint8_t c) { return c != 0; });
    recorder_.Open(path, RecordingHeader{std::string(listName), r->id, r->width, r->height}, fresh);
}

void BoardRecording::Save() {
    try {
        recorder_.Save();
    } catch (const std::exception& ex) {
        // The exception ends here, so a failed write does not interrupt the caller.
        engine::Log::Error("the coloring recording could not be saved; it is tried again later: {}", ex.what());
    }
}

void BoardRecording::CellColored(const ColorResult& result) {
    recorder_.Record(static_cast<std::uint32_t>(result.cell), engine::Time::time);
}

}  // namespace app
