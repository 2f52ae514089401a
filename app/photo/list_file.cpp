#include "app/photo/list_file.hpp"

#include <charconv>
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
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc{} ? end : buf);
}

template <typename T>
void AppendInt(std::string& out, T v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

const char* Bool(bool b) { return b ? "true" : "false"; }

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

[[noreturn]] void Fail(std::size_t index, const std::string& what) {
    throw engine::StorageError("list file record " + std::to_string(index) + ": " + what);
}

template <typename T>
void Read(const json& obj, const char* key, T& into, std::size_t index) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    try {
        into = it->get<T>();
    } catch (const json::exception&) {
        Fail(index, std::string("member \"") + key + "\" has the wrong type");
    }
}

float ReadChannel(const json& c, const char* key, float fallback, std::size_t index) {
    const auto it = c.find(key);
    if (it == c.end()) return fallback;
    if (!it->is_number()) Fail(index, std::string("colour member \"") + key + "\" is not a number");
    return it->get<float>();
}

PixelArtPhotoHolder ReadRecord(const json& obj, std::size_t index) {
    if (!obj.is_object()) Fail(index, "is not an object");
    PixelArtPhotoHolder r;
    Read(obj, "id", r.id, index);
    if (const auto it = obj.find("colors"); it != obj.end()) {
        if (!it->is_array()) Fail(index, "\"colors\" is not an array");
        for (const json& c : *it) {
            if (!c.is_object()) Fail(index, "a colour is not an object");
            const engine::Color d{};
            r.colors.push_back({ReadChannel(c, "r", d.r, index), ReadChannel(c, "g", d.g, index),
                                ReadChannel(c, "b", d.b, index), ReadChannel(c, "a", d.a, index)});
        }
    }
    std::vector<std::int64_t> fields;
    Read(obj, "fields", fields, index);
    std::vector<bool> colored;
    Read(obj, "isColored", colored, index);
    Read(obj, "width", r.width, index);
    Read(obj, "height", r.height, index);
    Read(obj, "isFinished", r.isFinished, index);
    Read(obj, "isFromDevice", r.isFromDevice, index);
    Read(obj, "isStarted", r.isStarted, index);

    if (r.width < 0 || r.height < 0) Fail(index, "has a negative size");
    const std::size_t cells = r.CellCount();
    if (fields.size() != cells) {
        Fail(index, "has " + std::to_string(fields.size()) + " cells for a " + std::to_string(r.width) + " x " +
                        std::to_string(r.height) + " picture");
    }
    r.fields.reserve(cells);
    for (std::int64_t f : fields) {
        if (f < -1 || f > std::numeric_limits<std::int16_t>::max() || f >= static_cast<std::int64_t>(r.colors.size())) {
            Fail(index, "cell number " + std::to_string(f) + " is outside the palette of " +
                            std::to_string(r.colors.size()) + " colours");
        }
        r.fields.push_back(static_cast<std::int16_t>(f));
    }
    if (colored.empty()) {
        r.isColored.assign(cells, 0);
    } else if (colored.size() == cells) {
        r.isColored.assign(colored.begin(), colored.end());
    } else {
        Fail(index, "\"isColored\" has " + std::to_string(colored.size()) + " entries, not " + std::to_string(cells));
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
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw engine::StorageError("list file is not valid JSON");
    if (!doc.is_object()) throw engine::StorageError("list file is not a JSON object");
    PixelArtPhotoHolderMulti list;
    const auto it = doc.find("newHolder");
    if (it == doc.end()) return list;
    if (!it->is_array()) throw engine::StorageError("list file member \"newHolder\" is not an array");
    for (std::size_t i = 0; i < it->size(); ++i) {
        list.newHolder.push_back(std::make_shared<PixelArtPhotoHolder>(ReadRecord((*it)[i], i)));
    }
    return list;
}

std::vector<std::uint8_t> ListFilesToPayload(std::span<const std::filesystem::path> listFiles) {
    PixelArtPhotoHolderMulti all;
    for (const auto& path : listFiles) {
        const std::string text = engine::ReadFileText(path, kMaxListFileBytes);
        try {
            PixelArtPhotoHolderMulti part = ReadListFile(text);
            for (auto& r : part.newHolder) all.newHolder.push_back(std::move(r));
        } catch (const engine::StorageError& e) {
            throw engine::StorageError(path.string() + ": " + e.what());
        }
    }
    return EncodePayload(ToStorageForm(all));
}

}  // namespace app
