#pragma once

namespace engine {

// Makes the interface elements known to layout files (<RectTransform>, <Image>, <Text>,
// <Button>, <ScrollRect>, ...; see engine/ui/LAYOUT.md). Runs by itself at start-up in any
// program that uses the interface module; calling it again does nothing.
bool RegisterUiLayoutElements();

}  // namespace engine
