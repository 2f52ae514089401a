/*
 * Turns the words of a command line into checked options, converts the named images at the chosen
 * difficulties and writes the results as one picture list. RunBatch drives it. Parsing comes
 * first, so a wrong argument ends the run before any image is read. The images then go one by one
 * through ConvertImageFile, and their results collect in a local MutualController, whose
 * CreateJSON exports them in one step at the end. An image that fails is reported and passed over,
 * while a storage failure in the export ends the run with its own exit code.
 */
#include "app/photo/batch_command_line.hpp"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "app/photo/batch_conversion.hpp"
#include "app/photo/mutual_controller.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

// The whole text must be a decimal number that fits an int: "3x", " 3", "+3" and "" give nullopt.
// "-1" does parse, so range checks are left to the callers.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Each pass takes one item and cuts it off with its comma: "2,0" pushes 2, then 0, and ends sorted
// as 0, 2. An empty item, as in "1,,2" or after a trailing comma, fails as a non-number. On
// failure `into` keeps what was read so far.
bool ParseDifficulties(std::string_view list, std::vector<int>& into, std::string& error) {
    while (true) {
        const std::size_t comma = list.find(',');
        // With no comma left, `comma` is npos and substr takes the whole rest, so the last item
        // needs no case of its own.
        const std::string_view item = list.substr(0, comma);
        const auto d = ParseInt(item);
        if (!d || *d < 0 || *d > StartScreenController::kMaxDifficulty) {
            error = "difficulty \"" + std::string(item) + "\" is not one of 0, 1, 2, 3";
            return false;
        }
        // `into` is the caller's list, so a second --difficulty adds to the first, and a value
        // repeated across the two is refused as well.
        if (std::find(into.begin(), into.end(), *d) != into.end()) {
            error = "difficulty " + std::to_string(*d) + " is listed twice";
            return false;
        }
        into.push_back(*d);
        if (comma == std::string_view::npos) {
            // Results come in ascending difficulty whatever order they were typed in, as on the screens.
            std::sort(into.begin(), into.end());
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string BatchUsage() {
    return "usage: pixelart-batch [--size S] --difficulty D[,D...] --out DIR --name LIST FILE...\n"
           "       pixelart-batch            (no arguments) opens the tool's window\n"
           "  --size S        size index 1..8: grids of 10, 15, 20, 30, 50, 80, 100, 150 cells (default 3)\n"
           "  --difficulty D  0 easy, 1 medium, 2 hard, 3 very hard; several separated by commas\n"
           "  --out DIR       output folder, created when missing\n"
           "  --name LIST     list file name (LIST.json), a plain file name\n"
           "       pixelart-batch --dump [--pretty] FILE\n"
           "  prints a picture list (.bytes or saved .dat) as JSON\n";
}

std::optional<BatchOptions> ParseBatchArguments(std::span<const std::string> args, std::string& error) {
    BatchOptions o;
    bool haveDifficulty = false, haveOut = false, haveName = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool isOption = a == "--size" || a == "--difficulty" || a == "--out" || a == "--name";
        if (!isOption) {
            // Only text longer than "--" that starts with it is an unknown option; "-x.png" and a
            // bare "--" are taken as file names.
            if (a.size() > 2 && a.starts_with("--")) {
                error = "unknown option " + a;
                return std::nullopt;
            }
            o.files.emplace_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // The next word is the value even when it starts with "--". Advancing `i` here keeps the
        // loop from reading it again as a file.
        const std::string& v = args[++i];
        if (a == "--size") {
            const auto s = ParseInt(v);
            if (!s || *s < StartScreenController::kMinSizeIndex || *s > StartScreenController::kMaxSizeIndex) {
                error = "size index \"" + v + "\" is not one of 1 to 8" +
                        (s && *s == 0 ? " (index 0 has no colour precision)" : "");
                return std::nullopt;
            }
            o.sizeIndex = *s;
        } else if (a == "--difficulty") {
            if (!ParseDifficulties(v, o.difficulties, error)) return std::nullopt;
            haveDifficulty = true;
        } else if (a == "--out") {
            o.out = v;
            // An empty value counts as no folder, so a later empty --out also cancels an earlier
            // good one.
            haveOut = !v.empty();
        } else {
            if (!MutualController::IsPlainFileName(v)) {
                error = "list name \"" + v + "\" must be a plain file name, without folders, separators or \"..\"";
                return std::nullopt;
            }
            o.name = v;
            haveName = true;
        }
    }
    // Checked after all words are read, so options and files may come in any order. The first gap
    // in this sequence is the one reported; --size is absent because it has a default.
    if (!haveDifficulty) error = "--difficulty is missing";
    else if (!haveOut) error = "--out is missing";
    else if (!haveName) error = "--name is missing";
    else if (o.files.empty()) error = "no image files given";
    else return o;
    return std::nullopt;
}

int RunBatch(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto options = ParseBatchArguments(args, error);
    if (!options) {
        err << "pixelart-batch: " << error << "\n" << BatchUsage();
        return kBatchBadArguments;
    }
    MutualController results;
    results.destination = options->out;
    results.jSonName = options->name;
    const std::size_t n = options->files.size();
    DifficultyFlags ticked{};
    // Parsing has limited `d` to 0..kMaxDifficulty, which keeps this index inside the flags.
    for (int d : options->difficulties) ticked[static_cast<std::size_t>(d)] = true;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& path = options->files[i];
        const std::string progress = "[" + std::to_string(i + 1) + "/" + std::to_string(n) + "] ";
        FileConversion file = ConvertImageFile(path.string(), options->sizeIndex, ticked);
        if (!file.error.empty()) {
            err << progress << "skipped " << path.string() << ": " << file.error << "\n";
            continue;
        }
        std::string made;
        for (ConvertedImage& r : file.results) {
            // The text is built before AddResult, because the record is moved into that call and
            // its colours can't be relied on afterwards.
            const std::string details = " (" + std::to_string(r.record.width) + " x " + std::to_string(r.record.height) +
                                        ", " + std::to_string(r.record.colors.size()) + " colours)";
            const std::string& name = results.AddResult(std::move(r.name), std::move(r.preview), std::move(r.record));
            made += (made.empty() ? "" : ", ") + name + details;
        }
        out << progress << path.string() << ": " << made << "\n";
    }
    if (results.photosHolder.empty()) {
        err << "pixelart-batch: no image could be converted, nothing written\n";
        return kBatchNothingConverted;
    }
    // Ticks every held picture. The flags are sized here because skipped files make the total
    // known only after the loop.
    results.imagesToConvert.assign(results.photosHolder.size(), true);
    try {
        const ExportReport report = results.CreateJSON();
        for (const auto& w : report.warnings) err << "pixelart-batch: " << w << "\n";
        out << "wrote " << report.pictureFiles.size() << " pictures and " << report.listFile.string() << "\n";
    } catch (const engine::StorageError& e) {
        // Only a StorageError becomes an exit code; other exceptions pass on to the caller.
        err << "pixelart-batch: " << e.what() << "\n";
        return kBatchWriteFailed;
    }
    return kBatchOk;
}

}  // namespace app
