#include "app/data/coloring_recorder.hpp"

#include <system_error>

#include "engine/core/log.hpp"
#include "engine/io/append_file.hpp"
#include "engine/io/atomic_file.hpp"

namespace app {

void ColoringRecorder::Open(const std::filesystem::path& path, const RecordingHeader& header, bool fresh) {
    Close();
    path_ = path;
    header_ = header;
    if (header.width <= 0 || header.height <= 0 || header.width > kRecordingMaxSide || header.height > kRecordingMaxSide)
        return;
    cellCount_ = static_cast<std::uint32_t>(header.width) * static_cast<std::uint32_t>(header.height);
    open_ = true;
    bool damaged = false;
    std::optional<ColoringRecording> old = ReadRecording(path, &damaged);
    if (damaged) {
        const std::filesystem::path aside = engine::SetFileAside(path);
        engine::Log::Warn("the coloring recording {} is damaged; set aside as {}", path.string(), aside.string());
    }
    if (old && old->header == header && !fresh) {
        onDisk_ = true;
        validBytes_ = old->validBytes;
        cursor_ = CursorAfter(*old);
        // A gap of a tick keeps this visit's first cells apart from the last ones of the one before.
        firstTick_ = old->cells.empty() ? 0 : cursor_.tick + 1;
    }
    lastTick_ = firstTick_;
    Reserve();
}

void ColoringRecorder::Reserve() {
    cells_.clear();
    ticks_.clear();
    cells_.reserve(cellCount_);
    ticks_.reserve(cellCount_);
    // The worst a cell can take: a five-byte step and a five-byte tick.
    chunk_.reserve(static_cast<std::size_t>(cellCount_) * 10 + 16);
}

void ColoringRecorder::Close() {
    open_ = false;
    onDisk_ = false;
    validBytes_ = 0;
    cursor_ = {};
    firstTick_ = lastTick_ = 0;
    clockSet_ = false;
    cellCount_ = 0;
    cells_ = {};
    ticks_ = {};
    chunk_ = {};
}

void ColoringRecorder::Save() {
    if (!open_ || cells_.empty()) return;
    // Someone else may have written the file since (a restored or synced backup): the chunks
    // run on from the file's own last cell, so its state is read again before appending.
    std::error_code ec;
    if (onDisk_ && (std::filesystem::file_size(path_, ec) != validBytes_ || ec)) TakeFileState();
    chunk_.clear();
    RecordingCursor cursor = cursor_;
    EncodeRecordingChunk(cells_, ticks_, cursor, chunk_);
    if (!onDisk_) {
        std::vector<std::uint8_t> whole = EncodeRecordingHeader(header_);
        const std::size_t headerSize = whole.size();
        whole.insert(whole.end(), chunk_.begin(), chunk_.end());
        engine::WriteFileAtomic(path_, whole);
        onDisk_ = true;
        validBytes_ = headerSize;
    } else {
        engine::AppendToFileDurably(path_, validBytes_, chunk_);
    }
    validBytes_ += chunk_.size();
    cursor_ = cursor;
    cells_.clear();
    ticks_.clear();
}

void ColoringRecorder::TakeFileState() {
    const std::optional<ColoringRecording> now = ReadRecording(path_);
    if (now && now->header == header_) {
        validBytes_ = now->validBytes;
        cursor_ = CursorAfter(*now);
    } else {
        // Gone, damaged or another picture's: what is recorded here starts a recording anew.
        onDisk_ = false;
        validBytes_ = 0;
        cursor_ = {};
    }
}

void ColoringRecorder::Restart() {
    if (!open_) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    onDisk_ = false;
    validBytes_ = 0;
    cursor_ = {};
    firstTick_ = lastTick_ = 0;
    clockSet_ = false;
    Reserve();
}

}  // namespace app
