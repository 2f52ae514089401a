#pragma once

// One picture on the board, from its record to the colored cell.
//
// A press, from the mouse to the saved cell, one direction:
//   1. platform/sdl (or the headless runner) turns the mouse into an engine touch.
//   2. ColoringControll::Update (coloring_controll.cpp) hands the frame's touches to
//      StepTouchGesture (touch_gesture.cpp), which says "press"; ColorPixels finds the cell under
//      the finger with the board's grid math and calls PixelArt::ColorField(x, y).
//   3. PixelArt::ColorField (pixel_art.cpp) asks this session to Color(x, y): the cell is marked
//      in BoardCells (model and drawn grid), in the record and in the preview pixels, the
//      observer hears of it, and the result says colored / number done / picture done.
//   4. PixelArt::React (pixel_art.cpp) acts on the result once: a done number leaves the
//      palette bar (palette_bar.cpp) and the next is chosen; a done picture runs the finishing
//      sequence (finishing_sequence.cpp), which saves it at once.
//   5. Leaving the board (PixelArt::OnDisable) saves the record into the slot the session was
//      built from: AllCategoriesController::PutBack / SaveListOf (app/gallery/picture_lists.cpp),
//      which end in Utils::SaveDataToBYTES.
//
// Whatever colors a cell (press, drag, wand, bomb, splash, tornado, color all, a recount taking
// over the record) goes through Color / ColorCell, and the CellColoredObserver hears each one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/board/board_cells.hpp"
#include "app/data/picture_ref.hpp"
#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace app {

// What coloring one cell did.
enum class ColorOutcome : std::uint8_t {
    None,         // empty, outside the board, or colored already
    Colored,      // colored; its number still has uncolored cells
    NumberDone,   // colored, and it was its number's last uncolored cell
    PictureDone,  // colored, and it was the picture's last uncolored cell
};

struct ColorResult {
    ColorOutcome outcome = ColorOutcome::None;
    std::size_t cell = 0;  // cell order: x * height + y
    int x = -1;
    int y = -1;
    int number = -1;
    explicit operator bool() const { return outcome != ColorOutcome::None; }
    bool numberDone() const { return outcome == ColorOutcome::NumberDone || outcome == ColorOutcome::PictureDone; }
    bool pictureDone() const { return outcome == ColorOutcome::PictureDone; }
};

// Hears of every cell the session colors, as it is colored, whatever colored it (a press, a
// drag, a power-up, a recount taking over the record). Called on the interface thread, inside
// the coloring; it must not color cells itself.
class CellColoredObserver {
public:
    virtual void CellColored(const ColorResult& result) = 0;

protected:
    ~CellColoredObserver() = default;
};

// The picture on the board as data: its record, its cells (model and drawn grid) and its
// preview pixels, and the one way a cell gets colored. No engine node; the board screen
// (PixelArt) owns one and does the showing.
class BoardSession {
public:
    // Keeps room for `cells` cells in the cells and the preview, their memory ready.
    void Reserve(std::size_t cells);
    std::size_t capacity() const { return cells_.capacity(); }

    // Takes the record at `where`: its cells drawn through the palette's slots, the preview
    // filled (`full`/`shade` per number, `empty` for empty cells). The record's arrays are
    // brought to full size first. A null record gives an empty board.
    void Build(std::shared_ptr<PixelArtPhotoHolder> record, PictureRef where,
               std::span<const std::shared_ptr<engine::Material>> fullSlots,
               std::span<const std::shared_ptr<engine::Material>> shadeSlots, std::span<const engine::Color::Bytes> full,
               std::span<const engine::Color::Bytes> shade, engine::Color::Bytes empty);
    // No picture; the storage stays for the next one.
    void Clear();

    // Colors the cell with its own number. The record's isStarted is set.
    ColorResult Color(int x, int y);
    ColorResult ColorCell(std::size_t cell);
    // Cells the record says are colored but the board does not yet (colored elsewhere
    // meanwhile) are colored here too.
    void TakeOverRecord();

    // Numbers in the palette that are complete / still open, lowest first.
    void CompleteNumbers(std::vector<int>& out) const;
    void OpenNumbers(std::vector<int>& out) const;
    bool AllColored() const { return record_ && cells_.progress.AllColored(); }

    void SetObserver(CellColoredObserver* observer) { observer_ = observer; }
    // Observers of the board's own views (the palette's counts), heard after the one set above;
    // a few fixed places, so coloring never allocates. False when all are taken.
    static constexpr std::size_t kBoardObservers = 2;
    bool AddBoardObserver(CellColoredObserver* observer);
    void RemoveBoardObserver(CellColoredObserver* observer);

    const std::shared_ptr<PixelArtPhotoHolder>& holder() const { return record_; }
    PixelArtPhotoHolder* record() const { return record_.get(); }
    PictureRef picture() const { return picture_; }
    BoardCells& cells() { return cells_; }
    const BoardCells& cells() const { return cells_; }
    const BoardProgress& progress() const { return cells_.progress; }

    // The preview: one texture kept from picture to picture.
    const std::shared_ptr<engine::Texture2D>& preview() const { return preview_; }
    void SetPreview(std::shared_ptr<engine::Texture2D> texture) { preview_ = std::move(texture); }
    // Whether preview pixels changed since the last call.
    bool TakePreviewChange();

private:
    void FillPreview(std::span<const engine::Color::Bytes> full, std::span<const engine::Color::Bytes> shade,
                     engine::Color::Bytes empty);

    std::shared_ptr<PixelArtPhotoHolder> record_;
    PictureRef picture_;
    BoardCells cells_;
    std::shared_ptr<engine::Texture2D> preview_;
    std::vector<engine::Color::Bytes> fullBytes_;
    bool previewChanged_ = false;
    CellColoredObserver* observer_ = nullptr;
    std::array<CellColoredObserver*, kBoardObservers> boardObservers_{};
};

}  // namespace app
