#include "app/finish/board_decoration.hpp"

#include <algorithm>

#include "app/board/pixel_art.hpp"
#include "engine/core/node.hpp"
#include "engine/render/renderer.hpp"

namespace app {

namespace {

// The band a share captures, in world units at the decorating zoom (half height 3 on a 9:16
// screen), a little larger so no edge shows.
constexpr float kBandWorldWidth = 3.45f;
constexpr float kBandWorldHeight = 3.07f;
// A frame's border is 32 of its 512 texels on each side.
constexpr float kFrameOpening = 448.0f / 512.0f;

struct BoardSize {
    float width = 1.0f, height = 1.0f, scale = 1.0f;
};

BoardSize OfBoard() {
    BoardSize s;
    PixelArt* board = PixelArt::pixelArt;
    if (!board) return s;
    s.width = std::max(1, board->fieldMatrix.width()) * board->widthStep;
    s.height = std::max(1, board->fieldMatrix.height()) * board->heightStep;
    if (board->fieldParent) s.scale = std::max(board->fieldParent->localScale.x, 1e-6f);
    return s;
}

void Put(engine::Node* image, std::shared_ptr<engine::Texture2D> picture, engine::Vector2 size) {
    if (!image) return;
    auto* sprite = image->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    sprite->sprite = std::move(picture);
    sprite->size = size;
}

}  // namespace

void ShowBoardBackground(engine::Node* image, std::shared_ptr<engine::Texture2D> picture) {
    const BoardSize b = OfBoard();
    Put(image, std::move(picture), {std::max(kBandWorldWidth / b.scale, b.width), std::max(kBandWorldHeight / b.scale, b.height)});
}

void ShowBoardFrame(engine::Node* image, std::shared_ptr<engine::Texture2D> picture) {
    const BoardSize b = OfBoard();
    Put(image, std::move(picture), {b.width / kFrameOpening, b.height / kFrameOpening});
}

}  // namespace app
