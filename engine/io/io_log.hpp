#pragma once

#include <string_view>

namespace engine::io_detail {

// Older entry point for storage warnings; forwards to engine::Log::Warn. New code calls
// engine::Log directly.
void LogWarning(std::string_view message);

}  // namespace engine::io_detail
