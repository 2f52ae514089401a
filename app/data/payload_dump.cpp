/*
 * Shows a picture payload as JSON, from bytes, from a file or from a command line. RunDumpCommand
 * parses the arguments and calls DumpPayloadFile, which reads the file and passes its bytes to
 * PayloadToJson. Decoding goes through DecodePayload, so a payload that breaks the format yields
 * an error instead of partial JSON. Exceptions become a message and an exit code in
 * DumpPayloadFile.
 */
#include "app/data/payload_dump.hpp"

#include <exception>
#include <map>
#include <new>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/data/payload_codec.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

// Ordered members, and float as the number type so 0.1f prints as 0.1, not 0.100000001490116.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// Indexes all four channels by the length of the red one, which holds because DecodePayload reads
// them with one shared length. Members print in the order they are assigned here.
Json PictureJson(const PixelPhotoHolderBytes& r) {
    Json colors = Json::array();
    for (std::size_t i = 0; i < r.colorsR.size(); ++i) {
        colors.push_back({{"r", r.colorsR[i]}, {"g", r.colorsG[i]}, {"b", r.colorsB[i]}, {"a", r.colorsA[i]}});
    }
    Json colored = Json::array();
    for (std::uint8_t c : r.isColored) colored.push_back(c != 0);
    Json out = Json::object();
    out["id"] = r.id;
    out["colors"] = std::move(colors);
    out["fields"] = r.fields;
    out["isColored"] = std::move(colored);
    out["width"] = r.width;
    out["height"] = r.height;
    out["isFinished"] = r.isFinished;
    out["isFromDevice"] = r.isFromDevice;
    out["isStarted"] = r.isStarted;
    return out;
}

}  // namespace

std::string PayloadToJson(std::span<const std::uint8_t> payload, int indent) {
    const PixelPhotoHolderBytesMulti list = DecodePayload(payload);
    Json slots = Json::array();
    for (const auto& slot : list.newHolder) slots.push_back(slot ? PictureJson(*slot) : Json(nullptr));
    Json doc = Json::object();
    doc["newHolder"] = std::move(slots);
    return doc.dump(indent);
}

int DumpPayloadFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err, int indent) {
    try {
        const std::vector<std::uint8_t> bytes = engine::ReadFileBytes(file, kMaxPayloadBytes);
        if (bytes.empty()) throw engine::StorageError("empty file");
        // The whole text is built before anything is written, so a decoding error leaves the
        // output empty.
        out << PayloadToJson(bytes, indent) << '\n';
        return 0;
    } catch (const engine::StorageError& e) {
        err << file.string() << ": " << e.what() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << file.string() << ": not enough memory to show it\n";
        return 1;
    } catch (const std::exception& e) {
        err << file.string() << ": " << e.what() << '\n';
        return 1;
    }
}

int RunDumpCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const std::string& program) {
    const std::string usage = "usage: " + program + " [--pretty] FILE\n"
        "Prints a picture list (a built-in .bytes resource or a saved .dat file) as JSON;\n"
        "empty slots print as null. --pretty indents the output.\n";
    bool pretty = false;
    std::string file;
    // Arguments are handled left to right, so --help wins only if no bad argument comes before it.
    // A second file name or an unknown option starting with "--" ends with code 2, while "-x"
    // counts as a file name.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usage;
            return 0;
        }
        if (arg == "--pretty") {
            pretty = true;
        } else if (file.empty() && !arg.starts_with("--")) {
            file = arg;
        } else {
            err << program << ": unexpected argument \"" << arg << "\"\n" << usage;
            return 2;
        }
    }
    if (file.empty()) {
        err << usage;
        return 2;
    }
    // An indent of 2 puts members on their own lines, and -1 keeps the JSON on one line.
    return DumpPayloadFile(file, out, err, pretty ? 2 : -1);
}

}  // namespace app
