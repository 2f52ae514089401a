#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// pixelart-batch [--size S] --difficulty D[,D...] --out DIR --name LIST FILE...
struct BatchOptions {
    int sizeIndex = 3;
    std::vector<int> difficulties;  // ascending, no repeats
    std::string out;
    std::string name;
    std::vector<std::filesystem::path> files;
};

inline constexpr int kBatchOk = 0;
inline constexpr int kBatchNothingConverted = 1;
inline constexpr int kBatchBadArguments = 2;
inline constexpr int kBatchWriteFailed = 3;

std::string BatchUsage();

// Parses the arguments after the program name. nullopt with `error` set for a wrong argument.
std::optional<BatchOptions> ParseBatchArguments(std::span<const std::string> args, std::string& error);

// Converts every file for every difficulty, in ascending order, and exports the results with their
// previews and "<LIST>.json" into the output folder. One progress line per file goes to `out`;
// files that cannot be read or converted are reported on `err` and skipped. Returns kBatchOk,
// kBatchNothingConverted (nothing written), kBatchBadArguments or kBatchWriteFailed.
int RunBatch(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace app
