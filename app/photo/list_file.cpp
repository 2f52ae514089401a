/*
 * Writes picture records as list file JSON, reads them back, and packs several list files into one
 * payload. Writing is plain string building in a fixed member order. Reading parses the whole text
 * first, then takes the records one by one through small helpers that return a typed value or
 * throw with the record's position. Order matters within a record: width and height give the cell
 * count the cell array must match, and the palette gives the range for cell numbers. The payload
 * step gathers the records in file order and encodes them once at the end.
 */
#include "app/photo/list_file.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/data/payload_codec.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

using nlohmann::json;

// Shortest text that reads back as the same float, so 4/3 is written 1.3333334.
void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += '0';  // JSON has no infinities; the conversion never makes them
        return;
    }
    char buf[32];
    // to_chars ignores the locale, so the decimal mark is a point, as JSON needs, whatever the
    // system's settings.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

template <typename T>
void AppendInt(std::string& out, T v) {
    // The longest 64-bit value takes 20 characters, so the buffer cannot run out and the error
    // code needs no test.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

const char* Bool(bool b) { return b ? "true" : "false"; }

// Member names are spelled out by hand, so one added here must also join the known list in
// ReadRecord, which refuses names it does not know. Nothing is checked while writing: a record
// whose cell count does not match width x height is written as it stands and refused when read
// back.
void AppendRecord(std::string& out, const PixelArtPhotoHolder& r) {
    out += "{\"id\":";
    AppendInt(out, r.id);
    out += ",\"colors\":[";
    for (std::size_t i = 0; i < r.colors.size(); ++i) {
        const engine::Color& c = r.colors[i];
        if (i) out += ',';
        out += "{\"r\":";
        AppendFloat(out, c.r);
        out += ",\"g\":";
        AppendFloat(out, c.g);
        out += ",\"b\":";
        AppendFloat(out, c.b);
        out += ",\"a\":";
        AppendFloat(out, c.a);
        out += '}';
    }
    out += "],\"fields\":[";
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        if (i) out += ',';
        AppendInt(out, r.fields[i]);
    }
    // The record's own coloring state is dropped here; ReadRecord turns the empty array into one 0
    // per cell.
    out += "],\"isColored\":[],\"width\":";
    AppendInt(out, r.width);
    out += ",\"height\":";
    AppendInt(out, r.height);
    out += ",\"isFinished\":";
    out += Bool(r.isFinished);
    out += ",\"isFromDevice\":";
    out += Bool(r.isFromDevice);
    out += ",\"isStarted\":";
    out += Bool(r.isStarted);
    out += '}';
}

// The index counts from 0 within "newHolder", and null slots count too. Since this never returns,
// callers go straight on to use a value after its check.
[[noreturn]] void Fail(std::size_t index, const std::string& what) {
    throw engine::StorageError("list file record " + std::to_string(index) + ": " + what);
}

// The list file is checked as strictly as a payload is decoded: every member present with its
// exact type and range, nothing unknown, so a typo or a hand edit is refused here instead of
// turning into a picture that silently differs (an id wrapped to 0, a width of 1.5 read as 1).
const json& Member(const json& obj, const char* key, std::size_t index) {
    // The reference handed back points into the parsed document, so it must not outlive it.
    const auto it = obj.find(key);
    if (it == obj.end()) Fail(index, std::string("member \"") + key + "\" is missing");
    return *it;
}

std::int64_t WholeNumber(const json& v, const std::string& what, std::int64_t lo, std::int64_t hi, std::size_t index) {
    // The JSON type decides, not the value: 1.0 and 1e3 are parsed as floating point and refused
    // here.
    if (!v.is_number_integer()) Fail(index, what + " is not a whole number");
    // The parser keeps non-negative integers as unsigned. They are compared as such because
    // 18446744073709551615 read as a signed 64-bit number would become -1 and slip under hi.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)
                               : (v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi)) {
        Fail(index, what + " " + v.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return v.get<std::int64_t>();
}

bool Flag(const json& obj, const char* key, std::size_t index) {
    const json& v = Member(obj, key, index);
    if (!v.is_boolean()) Fail(index, std::string("member \"") + key + "\" is not true or false");
    return v.get<bool>();
}

float Channel(const json& c, const char* key, std::size_t index) {
    const json& v = Member(c, key, index);
    if (!v.is_number()) Fail(index, std::string("colour member \"") + key + "\" is not a number");
    const double d = v.get<double>();
    // The range is tested on the double, since casting a value beyond the float range is
    // undefined. Text such as 1e39 is a fine double but stops here. There is no upper limit of 1
    // for a channel.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(index, std::string("colour member \"") + key + "\" is outside the float range");
    if (d < 0) Fail(index, std::string("colour member \"") + key + "\" is negative");
    return static_cast<float>(d);
}

void OnlyMembers(const json& obj, std::initializer_list<std::string_view> known, const std::string& where, std::size_t index) {
    for (const auto& [key, value] : obj.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) Fail(index, where + " has an unknown member \"" + key + "\"");
    }
}

PixelArtPhotoHolder ReadRecord(const json& obj, std::size_t index) {
    if (!obj.is_object()) Fail(index, "is not an object");
    OnlyMembers(obj, {"id", "colors", "fields", "isColored", "width", "height", "isFinished", "isFromDevice", "isStarted"},
                "the record", index);
    PixelArtPhotoHolder r;
    constexpr auto kInt32Min = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kInt32Max = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    // The range check comes before the cast to int, so the narrowing cannot change the value.
    r.id = static_cast<int>(WholeNumber(Member(obj, "id", index), "id", kInt32Min, kInt32Max, index));
    r.width = static_cast<int>(WholeNumber(Member(obj, "width", index), "width", 1, kMaxPictureSide, index));
    r.height = static_cast<int>(WholeNumber(Member(obj, "height", index), "height", 1, kMaxPictureSide, index));
    r.isFinished = Flag(obj, "isFinished", index);
    r.isFromDevice = Flag(obj, "isFromDevice", index);
    r.isStarted = Flag(obj, "isStarted", index);

    const json& colors = Member(obj, "colors", index);
    if (!colors.is_array()) Fail(index, "\"colors\" is not an array");
    // The size is checked before any colour is read, so an oversized palette is refused without
    // copying it.
    if (colors.size() > kMaxPaletteSize) Fail(index, "palette of " + std::to_string(colors.size()) + " colours is too large");
    for (const json& c : colors) {
        if (!c.is_object()) Fail(index, "a colour is not an object");
        OnlyMembers(c, {"r", "g", "b", "a"}, "a colour", index);
        r.colors.push_back({Channel(c, "r", index), Channel(c, "g", index), Channel(c, "b", index), Channel(c, "a", index)});
    }

    const std::size_t cells = r.CellCount();
    const json& fields = Member(obj, "fields", index);
    if (!fields.is_array()) Fail(index, "\"fields\" is not an array");
    // Comparing sizes first means the reserve below is bounded by cells that are really in the
    // text. A 20 x 20 picture needs exactly 400 entries.
    if (fields.size() != cells) {
        Fail(index, "has " + std::to_string(fields.size()) + " cells for a " + std::to_string(r.width) + " x " +
                        std::to_string(r.height) + " picture");
    }
    r.fields.reserve(cells);
    // Kept signed so that an empty palette gives -1, which leaves -1 as the one cell number
    // accepted.
    const auto lastColour = static_cast<std::int64_t>(r.colors.size()) - 1;
    for (const json& f : fields) {
        // The unsigned bound is lastColour + 1 because lastColour may be -1, which would cast to a
        // huge number. It lets one value too many through, which the next test refuses: with 3
        // colours lastColour is 2, so 3 passes here and fails there. With no colours, 0 does the
        // same.
        const bool inRange = f.is_number_integer() &&
                             (f.is_number_unsigned() ? f.get<std::uint64_t>() <= static_cast<std::uint64_t>(lastColour + 1)
                                                     : f.get<std::int64_t>() >= -1 && f.get<std::int64_t>() <= lastColour);
        if (!inRange || f.get<std::int64_t>() > lastColour) {
            Fail(index, "cell number " + f.dump() + " is neither -1 nor one of the palette's " +
                            std::to_string(r.colors.size()) + " colours");
        }
        r.fields.push_back(static_cast<std::int16_t>(f.get<std::int64_t>()));
    }

    // The batch tool writes the coloring state empty: nothing colored yet.
    const json& colored = Member(obj, "isColored", index);
    if (!colored.is_array()) Fail(index, "\"isColored\" is not an array");
    if (colored.empty()) {
        // Stored as one number per cell, 0 for not colored and 1 for colored.
        r.isColored.assign(cells, 0);
    } else if (colored.size() == cells) {
        r.isColored.reserve(cells);
        for (const json& c : colored) {
            if (!c.is_boolean()) Fail(index, "an \"isColored\" entry is not true or false");
            r.isColored.push_back(c.get<bool>() ? 1 : 0);
        }
    } else {
        Fail(index, "\"isColored\" has " + std::to_string(colored.size()) + " entries, not " + std::to_string(cells));
    }
    // The finished record also goes through the payload's own validation, so a fault is reported
    // against this record rather than later, when the joined list is encoded. The message is
    // wrapped to carry the index.
    try {
        ValidateStorageForm(ToStorageForm(r));
    } catch (const engine::StorageError& e) {
        Fail(index, e.what());
    }
    return r;
}

}  // namespace

std::string WriteListFile(std::span<const PixelArtPhotoHolder> records) {
    std::string out = "{\"newHolder\":[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i) out += ',';
        AppendRecord(out, records[i]);
    }
    out += "]}";
    return out;
}

PixelArtPhotoHolderMulti ReadListFile(std::string_view text) {
    // With exceptions switched off, a syntax error comes back as a discarded value, so callers see
    // StorageError and not the JSON library's own type.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw engine::StorageError("list file is not valid JSON");
    if (!doc.is_object()) throw engine::StorageError("list file is not a JSON object");
    for (const auto& [key, value] : doc.items())
        if (key != "newHolder") throw engine::StorageError("list file has an unknown member \"" + key + "\"");
    const auto it = doc.find("newHolder");
    if (it == doc.end()) throw engine::StorageError("list file has no member \"newHolder\"");
    if (!it->is_array()) throw engine::StorageError("list file member \"newHolder\" is not an array");
    PixelArtPhotoHolderMulti list;
    for (std::size_t i = 0; i < it->size(); ++i) {
        // null is an empty slot, as the dump tools print one.
        const json& slot = (*it)[i];
        // Empty slots stay in the list as null pointers, which keeps later records at their
        // positions; code walking the list must test for null.
        list.newHolder.push_back(slot.is_null() ? nullptr : std::make_shared<PixelArtPhotoHolder>(ReadRecord(slot, i)));
    }
    return list;
}

std::vector<std::uint8_t> ListFilesToPayload(std::span<const std::filesystem::path> listFiles) {
    PixelArtPhotoHolderMulti all;
    for (const auto& path : listFiles) {
        // Read outside the try block, so a read error leaves as it was thrown; the path is put in
        // front of parsing and record faults only.
        const std::string text = engine::ReadFileText(path, kMaxListFileBytes);
        try {
            PixelArtPhotoHolderMulti part = ReadListFile(text);
            for (auto& r : part.newHolder) all.newHolder.push_back(std::move(r));
        } catch (const engine::StorageError& e) {
            // Gives messages such as "a.json: list file record 2: is not an object".
            throw engine::StorageError(path.string() + ": " + e.what());
        }
    }
    return EncodePayload(ToStorageForm(all));
}

}  // namespace app
