#pragma once

namespace engine {
class Node;
}

namespace app {

class ColoringControll;
class PixelArt;
class PixelColoringScreenController;
class PowerUpsController;

// The coloring screen as loaded from its layout, with the references between its controllers set.
struct ColoringScreenParts {
    engine::Node* screen = nullptr;
    PixelArt* board = nullptr;
    ColoringControll* control = nullptr;
    PowerUpsController* powerUps = nullptr;
    PixelColoringScreenController* screenController = nullptr;
};

// Makes the board's behaviours known to layout files by their type names. Safe to call again.
void RegisterBoardBehaviours();

// Loads layouts/coloring_screen.xml from the resources under `parent` (null: a root of the scene
// being built) and wires it: the board's views, templates and color slots, the camera and
// power-up references, the continue button and the button labels. The screen stays
// hidden until the screen switcher shows it. Throws engine::LayoutError for a broken layout.
ColoringScreenParts LoadColoringScreen(engine::Node* parent = nullptr);

}  // namespace app
