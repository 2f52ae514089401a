#pragma once

namespace engine {
class SceneBuild;
}

namespace app {

// The regular categories in their configured order, each by its list name.
extern const char* const kCategoryNames[10];

// Builds the main scene: the services the board talks to, the picture lists, the cell pool and
// the coloring screen. Until the gallery screen exists the scene opens the coloring screen on
// the first picture of the first category, or on a small built-in picture when no list has any.
void BuildMainScene(engine::SceneBuild& build);

}  // namespace app
