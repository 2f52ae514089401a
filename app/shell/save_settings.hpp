#pragma once

#include <string_view>

namespace app {

// Forces the settings store to disk for a step that has already changed it in memory. A failed
// write is logged with `what` and the step goes on: the value is in force for this run and the
// next successful save keeps it. False when the write failed.
bool SaveSettingsAtOnce(std::string_view what);

}  // namespace app
