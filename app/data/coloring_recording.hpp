#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The cells of one picture in the order they were colored, with a coarse time so that cells
// colored together (a power-up, a fill) stay together. Kept per picture in the data folder as
// "<list name>-<index>.rec", beside the list's saved file:
//
//   header  "PXRC", u16 version, u16 name length, list name, i32 id, i32 width, i32 height,
//           u32 CRC-32C of all of the header before it
//   chunks  u32 payload length, u32 cell count, payload, u32 CRC-32C of the three before it
//
// All numbers little-endian. One chunk is appended at every save point. A payload is one varint
// per cell, ((zigzag of the step from the previous cell's index) << 1 | time moved), followed
// by a varint of the ticks that passed when the time moved; cells and ticks run on from chunk to
// chunk. A chunk cut short or damaged ends the recording there: what follows is not read, and
// the next append replaces it.
struct RecordingHeader {
    std::string list;  // the list the picture is in
    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const RecordingHeader&, const RecordingHeader&) = default;
};

struct ColoringRecording {
    RecordingHeader header;
    std::vector<std::uint32_t> cells;  // cell order indices (x * height + y)
    std::vector<std::uint32_t> ticks;  // coarse time of each cell, never decreasing
    // Bytes of the file that were whole: the header and every chunk read; an append goes here.
    std::size_t validBytes = 0;
};

// Ticks of the recorded time in a second.
inline constexpr double kRecordingTicksPerSecond = 10.0;
inline constexpr std::uint16_t kRecordingVersion = 1;
// Pictures larger than this are no picture of ours; a header naming one is refused.
inline constexpr std::int32_t kRecordingMaxSide = 4096;
inline constexpr std::size_t kRecordingMaxListName = 1024;
// A recording file is read only up to this size (far above a 4096 x 4096 picture's ~ 50 MB).
inline constexpr std::size_t kRecordingMaxFileBytes = std::size_t{128} << 20;

std::vector<std::uint8_t> EncodeRecordingHeader(const RecordingHeader& header);

// Where the recording of the picture at `index` of the list `listName` is kept.
std::string RecordingFileName(std::string_view listName, int index);
std::filesystem::path RecordingPath(std::string_view listName, int index);

// Removes the recording of a picture (it was restarted or deleted); a missing one is fine, a
// failure is logged.
void DeleteRecording(std::string_view listName, int index);

// The running state the chunks share: the last cell and tick written.
struct RecordingCursor {
    std::uint32_t cell = 0;
    std::uint32_t tick = 0;
};

// Appends one chunk of `cells` (with their `ticks`) to `out`, starting from `cursor` and moving it
// on. Nothing is added for no cells. Ticks below the cursor's count as the cursor's.
void EncodeRecordingChunk(std::span<const std::uint32_t> cells, std::span<const std::uint32_t> ticks,
                          RecordingCursor& cursor, std::vector<std::uint8_t>& out);

// Reads a recording's bytes. Nothing when the header is not a whole, valid recording header;
// otherwise every whole chunk up to the first damaged or cut-short one.
std::optional<ColoringRecording> ParseRecording(std::span<const std::uint8_t> bytes);

// The recording file at `path`: nothing when there is none; a file that cannot be read or whose
// header is damaged also gives nothing, and `damaged` (when asked) says so.
std::optional<ColoringRecording> ReadRecording(const std::filesystem::path& path, bool* damaged = nullptr);

// The cursor after the last cell of a recording.
RecordingCursor CursorAfter(const ColoringRecording& recording);

}  // namespace app
