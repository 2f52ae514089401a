#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace app {

// A payload, built-in or saved, as JSON in the shape of the batch tool's list file:
// {"newHolder":[{"id":..,"colors":[{"r":..,"g":..,"b":..,"a":..}],"fields":[..],"isColored":[..],
// "width":..,"height":..,"isFinished":..,"isFromDevice":..,"isStarted":..}, null, ..]}
// with every value as stored and an empty slot as null. Floats are written shortest-exact.
// indent < 0 writes one line. Throws engine::StorageError for a damaged payload.
std::string PayloadToJson(std::span<const std::uint8_t> payload, int indent = -1);

// The inspector behind the dump commands: reads `file`, writes its JSON and a newline to `out`.
// Errors go to `err` as one line naming the file; returns the process exit code (0 or 1).
int DumpPayloadFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err, int indent = -1);

// The dump command line, "[--pretty] FILE", shared by pixelart-dump and pixelart-batch --dump.
// `program` names the command in messages. Returns the exit code: 0, 1 for a bad file, 2 for bad arguments.
int RunDumpCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const std::string& program);

}  // namespace app
