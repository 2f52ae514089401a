#pragma once

namespace engine {
class Node;
class SceneBuild;
}  // namespace engine

namespace app {

class ConvertedPhotosScreenController;
class MutualController;
class StartScreenController;

// The batch tool's window as loaded from its layout, with its controllers wired together.
struct BatchToolParts {
    engine::Node* root = nullptr;
    MutualController* mutual = nullptr;
    StartScreenController* input = nullptr;
    ConvertedPhotosScreenController* results = nullptr;
};

// Makes the tool's behaviours known to layout files by their type names. Safe to call again.
void RegisterBatchToolBehaviours();

// Loads layouts/batch_tool.xml under `parent` (null: a root of the scene being built), sets the
// controllers' views and binds every control, then shows the input screen. Throws
// engine::LayoutError for a broken layout.
BatchToolParts LoadBatchTool(engine::Node* parent = nullptr);

// The tool's one scene.
void BuildBatchToolScene(engine::SceneBuild& build);

}  // namespace app
