#pragma once

#include <memory>

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

namespace app {

// Puts a picture on one of the board's decoration sprites (its background or its frame), sized
// to the board on show: a background covers the captured band around the board, a frame's
// opening (all but a sixteenth of each side) fits the board. Null clears the picture.
void ShowBoardBackground(engine::Node* image, std::shared_ptr<engine::Texture2D> picture);
void ShowBoardFrame(engine::Node* image, std::shared_ptr<engine::Texture2D> picture);

}  // namespace app
