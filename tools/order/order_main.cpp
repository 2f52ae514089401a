// The picture order's authoring operations, run when the order is prepared, never by the app.
//   pixelart-order fill --catalogue CATALOGUE.json --out ORDER.json
//   pixelart-order check ORDER.json [--catalogue CATALOGUE.json]
//   pixelart-order export --in ORDER.json --out ORDER.json [--catalogue CATALOGUE.json]

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/gallery/order_change_settings_so.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace {

constexpr const char* kUsage =
    "usage: pixelart-order fill --catalogue CATALOGUE.json --out ORDER.json\n"
    "       pixelart-order check ORDER.json [--catalogue CATALOGUE.json]\n"
    "       pixelart-order export --in ORDER.json --out ORDER.json [--catalogue CATALOGUE.json]\n"
    "  fill    every order list becomes 0 .. n-1, n the category's picture count in the catalogue\n"
    "  check   reads a document as the app does; exit 1 with the reason when it would be refused\n"
    "  export  checks a document and writes it again in its canonical form\n";

// Returns 1 so that callers can report and leave in one statement. Exit code 1 means a file or
// document was refused, 2 a wrong command line.
int Fail(const std::string& why) {
    std::cerr << "pixelart-order: " << why << "\n";
    return 1;
}

// Prints the storage error itself and returns nothing; the callers then add a line of their own
// naming the path, so a failed read shows two lines.
std::optional<std::string> ReadFile(const std::string& path) {
    try {
        return engine::ReadFileText(path, engine::kMaxTextFileBytes);
    } catch (const engine::StorageError& e) {
        std::cerr << "pixelart-order: " << e.what() << "\n";
        return std::nullopt;
    }
}

// The picture count of each category, in catalogue order.
std::optional<std::vector<int>> CatalogueSizes(const std::string& path, std::string& why) {
    auto text = ReadFile(path);
    if (!text) {
        why = "cannot read " + path;
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value. The checks run from
    // left to right, so "categories" is looked up only in an object known to hold it.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("categories") || !doc["categories"].is_array()) {
        why = path + " is not a catalogue with a \"categories\" array";
        return std::nullopt;
    }
    std::vector<int> sizes;
    for (const auto& c : doc["categories"]) {
        // The type is tested before the number is read, and the range is tested as long long
        // before the value is narrowed to int. A count of 3000000000 is therefore refused instead
        // of wrapping, and 2.0 is refused because it is not an integer in JSON.
        if (!c.is_object() || !c.contains("count") || !c["count"].is_number_integer() || c["count"].get<long long>() < 0 ||
            c["count"].get<long long>() > 1'000'000) {
            why = path + ": every category needs a whole, non-negative \"count\"";
            return std::nullopt;
        }
        sizes.push_back(c["count"].get<int>());
    }
    return sizes;
}

}  // namespace

// Options are parsed alike for all commands, then the catalogue is loaded, and only then is the
// command looked at. An unreadable catalogue thus ends with 1 even when the command is unknown.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    std::string in, out, catalogue;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value so that the loop does not take it for an argument; returns false
        // only when the option is the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        // This condition also does the storing: a known option puts its value into its string
        // here. Any other argument yields false and is judged by the next test.
        if (a == "--in" ? !value(in) : a == "--out" ? !value(out) : a == "--catalogue" ? !value(catalogue) : false) {
            std::cerr << "pixelart-order: " << a << " needs a value\n" << kUsage;
            return 2;
        }
        if (a != "--in" && a != "--out" && a != "--catalogue") {
            // Only check takes a bare path, and only while no input is set, so a second path is
            // refused.
            if (command == "check" && in.empty() && !a.starts_with("--")) {
                in = a;
            } else {
                std::cerr << "pixelart-order: unexpected argument " << a << "\n" << kUsage;
                return 2;
            }
        }
    }

    app::OrderChangeSettingsSO order;
    std::string why;
    if (!catalogue.empty()) {
        auto sizes = CatalogueSizes(catalogue, why);
        if (!sizes) return Fail(why);
        // The sizes must be in place before FillInitialLists: counts of 3 and 2 give the lists 0 1
        // 2 and 0 1.
        order.categorySizes = *sizes;
        // The catalogue's counts are the limits a document is checked against, as the app's lists are.
        order.pictureCounts = *sizes;
    }
    try {
        if (command == "fill") {
            if (catalogue.empty() || out.empty()) {
                std::cerr << kUsage;
                return 2;
            }
            order.FillInitialLists();
            // ConvertToJson takes no path, so the destination has to be set first.
            order.gameDataProjectFilePath = out;
            order.ConvertToJson();
            return 0;
        }
        if (command == "check" || command == "export") {
            if (in.empty() || (command == "export" && out.empty())) {
                std::cerr << kUsage;
                return 2;
            }
            auto text = ReadFile(in);
            if (!text) return Fail("cannot read " + in);
            // The document must be accepted before export gets to write, so a refused one leaves
            // the output file as it was.
            if (!order.FromJson(*text, &why)) return Fail(in + ": " + why);
            if (command == "export") {
                order.gameDataProjectFilePath = out;
                order.ConvertToJson();
            }
            return 0;
        }
    } catch (const engine::StorageError& ex) {
        return Fail(ex.what());
    }
    // Reached only when the command is none of the three, as each of them returns above.
    std::cerr << "pixelart-order: unknown command " << command << "\n" << kUsage;
    return 2;
}
