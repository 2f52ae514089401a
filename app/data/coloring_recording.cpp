/*
 * Turns a picture's colored cells and their ticks into bytes that are added chunk by chunk, and
 * reads them back as far as they are whole. EncodeRecordingChunk and DecodePayload mirror each
 * other: both store steps from a RecordingCursor and leave it at the last cell, so chunks have to
 * be decoded in the order they were encoded. ParseRecording checks the header, then walks the
 * chunks and counts the bytes that held up. ReadRecording wraps it with the file access, and
 * CursorAfter gives an appender the state to go on from.
 */
#include "app/data/coloring_recording.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

#include "app/data/checksum.hpp"
#include "engine/core/log.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/io/read_file.hpp"

namespace app {

namespace {

constexpr std::uint8_t kMagic[4] = {'P', 'X', 'R', 'C'};
constexpr std::size_t kChunkHead = 8;
constexpr std::size_t kChunkTail = 4;
// The longest varint of a 32-bit step shifted by one bit, and of a tick step.
constexpr std::size_t kMaxCellBytes = 5;
constexpr std::size_t kMaxTickBytes = 5;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void SetU32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

std::uint16_t GetU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

// Seven bits go into a byte, lowest first, and the top bit says that more follow: 300 is written
// as 0xAC 0x02.
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// False when the varint runs past `end` or past `maxBytes`.
bool GetVarint(const std::uint8_t*& at, const std::uint8_t* end, std::size_t maxBytes, std::uint64_t& v) {
    v = 0;
    for (std::size_t i = 0; i < maxBytes && at < end; ++i) {
        const std::uint8_t b = *at++;
        // Five bytes can carry 35 bits, so a caller that needs a narrower value checks the range
        // itself.
        v |= std::uint64_t{b & 0x7Fu} << (7 * i);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// Folds the sign into the lowest bit so that short steps either way stay short varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. The result keeps 32 bits, enough for steps between cells of a 4096 x 4096
// picture, whose indices stay below 2^24.
std::uint32_t ZigZag(std::int64_t step) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(step) << 1) ^ static_cast<std::uint64_t>(step >> 63));
}

// The lowest bit is the sign: 3 gives 1 ^ -1, which is -2.
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

bool ValidSize(std::int32_t width, std::int32_t height) {
    return width > 0 && height > 0 && width <= kRecordingMaxSide && height <= kRecordingMaxSide;
}

// Decodes one chunk's payload onto `into`; false (and `into` as it was) when it is not whole.
bool DecodePayload(const std::uint8_t* at, const std::uint8_t* end, std::uint32_t count, std::uint64_t cellCount,
                   RecordingCursor& cursor, ColoringRecording& into) {
    const std::size_t before = into.cells.size();
    // Decoding moves a copy, so a refused chunk leaves the caller's cursor at the end of the last
    // whole one.
    RecordingCursor c = cursor;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint64_t v = 0;
        // 33 bits are the limit: a 32-bit zigzag step and the time flag below it.
        if (!GetVarint(at, end, kMaxCellBytes, v) || v > 0x1FFFFFFFFull) break;
        const std::int64_t cell = static_cast<std::int64_t>(c.cell) + UnZigZag(v >> 1);
        if (cell < 0 || static_cast<std::uint64_t>(cell) >= cellCount) break;
        if (v & 1) {
            std::uint64_t dt = 0;
            // The encoder writes a tick step only when time moved, so 0 is damage. The sum is
            // taken in 64 bits and must still fit 32, or the ticks would wrap and run backwards.
            if (!GetVarint(at, end, kMaxTickBytes, dt) || dt == 0 || c.tick + dt > 0xFFFFFFFFull) break;
            c.tick = static_cast<std::uint32_t>(c.tick + dt);
        }
        c.cell = static_cast<std::uint32_t>(cell);
        into.cells.push_back(c.cell);
        into.ticks.push_back(c.tick);
    }
    // The payload has to give exactly `count` cells and end exactly at `end`. Otherwise both lists
    // are cut back together, which keeps them equally long.
    if (into.cells.size() - before != count || at != end) {
        into.cells.resize(before);
        into.ticks.resize(before);
        return false;
    }
    cursor = c;
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeRecordingHeader(const RecordingHeader& header) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutU16(out, kRecordingVersion);
    // ParseRecording refuses a longer name, and the limit also keeps the length within its 16
    // bits.
    const std::size_t nameLength = std::min(header.list.size(), kRecordingMaxListName);
    PutU16(out, static_cast<std::uint16_t>(nameLength));
    out.insert(out.end(), header.list.begin(), header.list.begin() + static_cast<std::ptrdiff_t>(nameLength));
    PutU32(out, static_cast<std::uint32_t>(header.id));
    PutU32(out, static_cast<std::uint32_t>(header.width));
    PutU32(out, static_cast<std::uint32_t>(header.height));
    // The checksum is computed before PutU32 adds to `out`, so it covers just the bytes ahead of
    // it.
    PutU32(out, Crc32c(out));
    return out;
}

std::string RecordingFileName(std::string_view listName, int index) {
    return std::string(listName) + "-" + std::to_string(index) + ".rec";
}

std::filesystem::path RecordingPath(std::string_view listName, int index) {
    return engine::DataFolder::File(RecordingFileName(listName, index));
}

void DeleteRecording(std::string_view listName, int index) {
    std::error_code ec;
    try {
        const std::filesystem::path path = RecordingPath(listName, index);
        // A missing file sets no error, so only a real failure is logged. The catch below takes
        // what building the path may throw.
        std::filesystem::remove(path, ec);
        if (ec) engine::Log::Warn("cannot remove the coloring recording {}: {}", path.string(), ec.message());
    } catch (const std::exception& ex) {
        engine::Log::Warn("cannot remove a coloring recording: {}", ex.what());
    }
}

void EncodeRecordingChunk(std::span<const std::uint32_t> cells, std::span<const std::uint32_t> ticks,
                          RecordingCursor& cursor, std::vector<std::uint8_t>& out) {
    const std::size_t count = std::min(cells.size(), ticks.size());
    if (count == 0) return;
    const std::size_t start = out.size();
    // The payload's length is known only once it is written, so the head is left blank here and
    // filled in after the loop.
    out.resize(start + kChunkHead);
    for (std::size_t i = 0; i < count; ++i) {
        // Raising an earlier tick to the cursor's keeps the unsigned tick step below from
        // wrapping.
        const std::uint32_t tick = std::max(ticks[i], cursor.tick);
        const std::int64_t step = static_cast<std::int64_t>(cells[i]) - static_cast<std::int64_t>(cursor.cell);
        const bool moved = tick != cursor.tick;
        // From cell 10 at tick 5 to cell 12 at tick 8, the step 2 zigzags to 4, the flag makes it
        // 9, and the tick step 3 follows: two bytes in all.
        PutVarint(out, std::uint64_t{ZigZag(step)} << 1 | (moved ? 1u : 0u));
        if (moved) PutVarint(out, tick - cursor.tick);
        cursor.cell = cells[i];
        cursor.tick = tick;
    }
    // The head is found again by its offset, as `out` may have moved its storage while growing.
    SetU32(out.data() + start, static_cast<std::uint32_t>(out.size() - start - kChunkHead));
    SetU32(out.data() + start + 4, static_cast<std::uint32_t>(count));
    PutU32(out, Crc32c(std::span<const std::uint8_t>(out.data() + start, out.size() - start)));
}

std::optional<ColoringRecording> ParseRecording(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* const begin = bytes.data();
    const std::uint8_t* const end = begin + bytes.size();
    // The size test comes first, which keeps the fixed reads up to byte 8 inside the data.
    if (bytes.size() < 10 || std::memcmp(begin, kMagic, 4) != 0 || GetU16(begin + 4) != kRecordingVersion) return std::nullopt;
    const std::size_t nameLength = GetU16(begin + 6);
    // Magic, version and name length take 8 bytes, the three numbers 12 and the checksum 4, so a
    // header with an empty name has 24.
    const std::size_t headerSize = 8 + nameLength + 12 + 4;
    if (nameLength > kRecordingMaxListName || bytes.size() < headerSize) return std::nullopt;
    if (Crc32c(bytes.first(headerSize - 4)) != GetU32(begin + headerSize - 4)) return std::nullopt;
    ColoringRecording r;
    r.header.list.assign(reinterpret_cast<const char*>(begin + 8), nameLength);
    const std::uint8_t* at = begin + 8 + nameLength;
    r.header.id = static_cast<std::int32_t>(GetU32(at));
    r.header.width = static_cast<std::int32_t>(GetU32(at + 4));
    r.header.height = static_cast<std::int32_t>(GetU32(at + 8));
    if (!ValidSize(r.header.width, r.header.height)) return std::nullopt;
    const std::uint64_t cellCount = static_cast<std::uint64_t>(r.header.width) * static_cast<std::uint64_t>(r.header.height);
    at = begin + headerSize;
    RecordingCursor cursor;
    // `at` moves on only after a chunk has passed all its checks, so a break leaves it right
    // behind the last whole chunk. The condition also keeps the subtraction for `room` from
    // wrapping.
    while (static_cast<std::size_t>(end - at) >= kChunkHead + kChunkTail) {
        const std::uint32_t length = GetU32(at);
        const std::uint32_t count = GetU32(at + 4);
        const std::size_t room = static_cast<std::size_t>(end - at) - kChunkHead - kChunkTail;
        // Every cell takes at least one byte, so a count above the length is damage.
        if (length > room || count == 0 || count > length) break;
        const std::uint8_t* payload = at + kChunkHead;
        const std::uint8_t* tail = payload + length;
        if (Crc32c(std::span<const std::uint8_t>(at, kChunkHead + length)) != GetU32(tail)) break;
        if (!DecodePayload(payload, tail, count, cellCount, cursor, r)) break;
        at = tail + kChunkTail;
    }
    r.validBytes = static_cast<std::size_t>(at - begin);
    return r;
}

std::optional<ColoringRecording> ReadRecording(const std::filesystem::path& path, bool* damaged) {
    if (damaged) *damaged = false;
    std::error_code ec;
    // The link itself is looked at, so a dangling one does not pass for a missing file but goes on
    // to the read.
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    std::optional<ColoringRecording> r;
    try {
        const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(path, kRecordingMaxFileBytes);
        r = ParseRecording(bytes);
    } catch (const std::exception&) {
        r.reset();
    }
    // A damaged chunk does not count here: the recording is then still returned, only with fewer
    // valid bytes.
    if (!r && damaged) *damaged = true;
    return r;
}

// An empty recording gives the zero cursor, the same state ParseRecording starts its first chunk
// from.
RecordingCursor CursorAfter(const ColoringRecording& recording) {
    if (recording.cells.empty()) return {};
    return {recording.cells.back(), recording.ticks.back()};
}

}  // namespace app
