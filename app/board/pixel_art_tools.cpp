// What colors more than one cell at a time: the magic wand's flood fill, the bomb, the splash
// (a whole number), the tornado (half the open cells) and "color all"; and the touch feedback on
// single cells. Every cell goes through the session's Color / ColorCell.
#include <algorithm>

#include "app/board/pixel_art.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/board/scanline_fill.hpp"
#include "engine/core/time.hpp"

namespace app {

void PixelArt::PopField(int x, int y) {
    const BoardProgress& p = session_.progress();
    if (p.Contains(x, y)) session_.cells().Pop(p.Index(x, y), engine::Time::time);
}

void PixelArt::FlashWrongField(int x, int y) {
    const BoardProgress& p = session_.progress();
    if (p.Contains(x, y)) session_.cells().Flash(p.Index(x, y), engine::Time::time);
}

void PixelArt::FinishOneColor(int k) {
    if (!holder || k < 0 || static_cast<std::size_t>(k) >= clrs.size()) return;
    const BoardProgress& p = session_.progress();
    const std::size_t n = p.cellCount();
    for (std::size_t i = 0; i < n; ++i)
        if (p.NumberAt(i) == k) session_.ColorCell(i);
    holder->isStarted = true;
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishKillTheColor();
    RefreshNumberViews();
    CompleteNumber(k);
    ScheduleCount();
    CheckFinishedPhoto();
}

void PixelArt::ColorAllFields() {
    if (!holder) return;
    const std::size_t n = session_.progress().cellCount();
    for (std::size_t i = 0; i < n; ++i) session_.ColorCell(i);
    holder->isStarted = true;
    holder->isFinished = true;
    RefreshNumberViews();
    CountFinished();
    FinishPhoto();
}

void PixelArt::ApplyMagicWand(int startX, int startY) {
    OneField start = fieldMatrix.At(startX, startY);
    if (!start) return;
    colorOfFirstField = start.ReturnColorOfPixel();
    FloodFillVarnek(startX, startY, colorOfFirstField);
}

void PixelArt::FloodFillVarnek(int aX, int aY, int aFillColor) {
    const int generation = boardGeneration_;
    ScanlineFill(
        fieldMatrix.width(), fieldMatrix.height(), aX, aY, visited_, queue_,
        [numbers = session_.progress().numbers().data(), h = fieldMatrix.height(), aFillColor](int x, int y) {
            return aFillColor >= 0 && numbers[PixelArtPhotoHolder::CellIndex(x, y, h)] == aFillColor;
        },
        [this, generation](int x, int y) {
            // Coloring may finish the picture and the board may be left mid-fill.
            if (generation != boardGeneration_) return false;
            ColorOneField(x, y);
            return true;
        });
}

void PixelArt::ColorOneField(int x, int y) {
    OneField f = fieldMatrix.At(x, y);
    if (!f || colorOfFirstField < 0 || f.ReturnColorOfPixel() != colorOfFirstField) return;
    ColorField(x, y);
}

// ---------------------------------------------------------------------------------------------
// Power-ups

bool PixelArt::CheckMatrixLocation(int i, int j) {
    if (j < 0 || j > 6) return false;
    if (i == 0 || i == 6) return j >= 2 && j <= 4;
    if (i == 1 || i == 5) return j >= 1 && j <= 5;
    return i >= 2 && i <= 4;
}

void PixelArt::ApplyBomb(int x, int y) {
    const int generation = boardGeneration_;
    const int half = bombRadius / 2;
    for (int i = 0; i < bombRadius; ++i)
        for (int j = 0; j < bombRadius; ++j) {
            if (generation != boardGeneration_) return;
            if (CheckMatrixLocation(i, j)) ExplodeTheField(x - half + i, y - half + j);
        }
}

void PixelArt::ExplodeTheField(int x, int y) {
    OneField f = fieldMatrix.At(x, y);
    if (!f) return;
    PressField(x, y);
}

void PixelArt::ColorHalfOfUncoloredPixels() {
    if (!holder) return;
    if (countOfFinishedFields >= countOfNotFinishedFields) {
        ColorAllFields();
        if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
        return;
    }
    const int target = numberOfPixelsForColoring / 2;
    const BoardProgress& p = session_.progress();
    const std::size_t n = p.cellCount();
    int c = 0;
    // Cell order is column by column, bottom to top: the leftmost uncolored cells go first.
    for (std::size_t i = 0; i < n && c != target; ++i)
        if (!p.IsEmpty(i) && !p.IsColored(i) && session_.ColorCell(i)) ++c;
    // Also reached when fewer cells were left than the count said: the bar and text still follow.
    if (PowerUpsController::powerUpsController) PowerUpsController::powerUpsController->FinishColoringhalfofPixels();
    CountFinished();
    CheckAllColors();
    holder->isStarted = true;
}

}  // namespace app
