#pragma once

#include <string_view>

namespace engine::io_detail {

// Warnings from the storage and resource code. Kept in one place so the sink can change
// without touching the callers.
void LogWarning(std::string_view message);

}  // namespace engine::io_detail
