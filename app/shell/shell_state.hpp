#pragma once

#include <string>

namespace app {

// What a person sees right now, as a JSON document: the screen, the open dialogs, the side menu,
// the tutorial step, the picture on the board, the language, the gallery's tabs, the tiles and
// every pressable element with its rectangle in reference-canvas units (1080 x 1920, origin at
// the top left, the units run scripts tap in). Run scripts write it with `state PATH.json`.
std::string DescribeShellState();

}  // namespace app
