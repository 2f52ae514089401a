#pragma once

namespace app {

// The regular categories in their configured order, each by its list name (the main scene
// configures the gallery with them).
extern const char* const kCategoryNames[10];

}  // namespace app
