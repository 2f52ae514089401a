#pragma once

namespace engine {
class Node;
}

namespace app {

class CustimizeControls;
class FinishedPhotoChooseActionController;
class ShareController;

// A finished picture's screens as loaded from their layouts, wired to each other, the board and
// the shipped decoration art.
struct FinishParts {
    FinishedPhotoChooseActionController* actions = nullptr;
    CustimizeControls* customize = nullptr;
    ShareController* share = nullptr;
    engine::Node* shareScreen = nullptr;
};

void RegisterFinishBehaviours();

// Loads layouts/finish.xml under the coloring screen (so it shows and hides with it) and
// layouts/share_screen.xml as a root, and adds the gallery saver and the share-app check to
// `services`. Throws engine::LayoutError for a broken layout.
FinishParts LoadFinish(engine::Node* coloringScreen, engine::Node* services);

}  // namespace app
