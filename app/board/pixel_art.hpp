#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/board/board_cells.hpp"
#include "app/board/board_recording.hpp"
#include "app/board/board_replay.hpp"
#include "app/board/board_session.hpp"
#include "app/board/cell_finder.hpp"
#include "app/board/finishing_sequence.hpp"
#include "app/board/palette_bar.hpp"
#include "app/board/one_field.hpp"
#include "app/data/point.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"

namespace engine {
class GridRenderer;
class Material;
class ScrollRect;
class Text;
class Texture2D;
}  // namespace engine

namespace app {

struct PixelArtPhotoHolderMulti;
class PixelArt;

// The cells of the board in a width x height grid, addressed (x, y): a view onto the board's
// cell storage handing out `OneField` handles; empty cells and places outside give a false one.
class FieldMatrix {
public:
    explicit FieldMatrix(const PixelArt* board) : board_(board) {}
    int width() const;
    int height() const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    OneField At(int x, int y) const;
    OneField operator()(int x, int y) const { return At(x, y); }

private:
    const PixelArt* board_;
};

// The coloring board's screen: showing it builds the picture addressed by currentCategory and
// currentImage into its BoardSession (record, cells, preview), hiding it saves the picture and
// tears the board down. Coloring goes through the session (board_session.hpp traces a press);
// the palette bar and the finishing sequence are pieces of their own. One instance, registered
// in `pixelArt`. Its operations are the ones the rest of the app and the power-ups call.
//
// pixel_art.cpp: showing, leaving, saving and what a colored cell sets off;
// pixel_art_build.cpp: construction; pixel_art_tools.cpp: what colors many cells at once.
class PixelArt : public engine::BehaviourT<PixelArt>, public engine::InstanceSlot<PixelArt> {
public:
    static constexpr engine::Instance<PixelArt> pixelArt{};

    // The picture on the board: category code and index in that list.
    static inline std::int32_t currentCategory = 0;
    static inline std::int32_t currentImage = 0;
    // Non-empty cells of the board being built or shown; 0 when no board is shown.
    static inline int numberOfPixelsForColoring = 0;
    // The continue button of a finished picture is shown.
    static inline bool photoIsFinished = false;
    // A finished picture is on the board; touches are ignored.
    static inline bool blockPanAndZoom = false;

    static constexpr int kInitialPoolSize = 2000;
    // Numbers show while their digits are at least kMinLabelGlyph screen pixels tall (smaller
    // they are noise), faint, and whole from cells kFullLabelCell reference units wide. Lines
    // show from kMinLineCell units and fade in until they are whole from kFullLineCell.
    static constexpr float kMinLabelGlyph = 6.0f;
    static constexpr float kFullLabelCell = 40.0f;
    static constexpr float kMinLineCell = 12.0f;
    static constexpr float kFullLineCell = 24.0f;
    static constexpr float kFieldZ = -2.0f;
    static inline const engine::Color& kLightGray = PaletteBar::kLightGray;
    static inline const engine::Color& kActiveSelectedColor = PaletteBar::kActiveSelectedColor;

    // Scene-configured.
    engine::Node* fieldParent = nullptr;
    engine::Node* oneField = nullptr;  // cell template
    engine::Color transparentColor = engine::Color::clear();
    engine::Node* colorEntryTemplate = nullptr;  // palette entry: frame, swatch, mark, label, done mark
    engine::Node* imagesColorsHolder = nullptr;
    engine::ScrollRect* colorsScrollView = nullptr;
    engine::Node* previewImage = nullptr;
    engine::Node* colorsObject = nullptr;
    engine::Node* coloringStuff = nullptr;
    engine::Text* finishedInPrecentige = nullptr;
    engine::Node* finishedInPrecentigeGO = nullptr;
    std::vector<std::shared_ptr<engine::Material>> materialsForFields;
    std::vector<std::shared_ptr<engine::Material>> grayscaleMaterialsForFields;
    std::shared_ptr<engine::Material> materialBorder;
    std::vector<engine::Node*> fireworks;
    engine::Node* continueButtonOnFinieshedColoring = nullptr;

    // The board.
    std::shared_ptr<PixelArtPhotoHolder> holder;
    std::vector<engine::Color> clrs;
    FieldMatrix fieldMatrix{this};
    // Complete and open numbers, lowest first: views of the session's progress, brought up to
    // date whenever a number completes or the board is built.
    std::vector<int> finishedColors;
    std::vector<int> restOfColors;
    std::shared_ptr<engine::Texture2D> previewTexture;
    float leftStartPoint = 0.0f;
    float bottomStartPoint = 0.0f;
    float widthStep = 0.05f;
    float heightStep = 0.05f;
    // Cells the board keeps room for; grows with the largest picture shown and never shrinks.
    int numberOfInatantiatedObject = kInitialPoolSize;

    // Coloring and completion.
    bool colorFinished = false;
    float targetNormalizedPosition = 0.0f;
    bool getToPosition = false;
    std::int32_t countOfFinishedFields = 0;
    std::int32_t countOfNotFinishedFields = 0;
    std::int32_t finishPercentage = 0;
    std::int32_t numberOfFinishedPhotos = 0;
    static constexpr const std::array<int, 8>& numberOfPhotosForLog = FinishingSequence::kMilestones;
    static constexpr const std::array<std::string_view, 8>& numberOfPhotosForLogToString = FinishingSequence::kMilestoneWords;

    // Flood fill and power-ups.
    std::int32_t colorOfFirstField = -1;
    int bombRadius = 7;

    PixelArt() = default;
    // A copy starts with an empty board of its own.
    PixelArt(const PixelArt& other) : engine::BehaviourT<PixelArt>(other), engine::InstanceSlot<PixelArt>(other) {}

    // Construction. The pool of cells is reserved room in the board's arrays: adding cell i
    // keeps room for at least i + 1 cells (and never less than the initial pool), so calling it
    // again is cheap and making the pool twice costs nothing more.
    void AddFieldToPool(int i);
    void ReserveCells(std::size_t cells);
    // Keeps room for the largest picture in the gallery's lists, so opening any of them later
    // meets storage that is ready; the gallery calls it once its lists are read.
    void ReserveForLists();
    void LoadFromCategory();
    void GenerateColors();
    void EnableEffects(bool show);
    const std::shared_ptr<engine::Material>& ReturnActiveMat(int k) const;
    const std::shared_ptr<engine::Material>& ReturnActiveGrayscaleMat(int k) const;
    void SaveCurrentProgrees();
    // Parks every cell far away, drops the palette entries and forgets the board; leaving the
    // screen does this after saving.
    void ClearBoard();

    // Coloring and completion.
    void ClickedOnColor(std::string_view name);
    void DidColorOneField(int number, int x, int y);
    void FinishOneColor(int k);
    void CheckAllColors();
    void CountFinished();
    void ColorAllFields();
    void DragStarted();
    void ContinueButtonOnFinieshedColoringClicked();
    void StartShare();

    // Replay of a finished picture: its coloring plays again on the board (a tap skips to the
    // end), the finished-picture actions hidden meanwhile and shown again after. Nothing is
    // changed or saved; the picture stays as it is.
    void StartReplay();
    bool IsReplaying() const { return replay_.running(); }
    // The picture at `picture` was started over: if it is the board's, its recording starts anew.
    void RestartRecording(PictureRef picture);
    // The recording of the board's picture (empty when there is none).
    const BoardRecording& recording() const { return recording_; }
    void FinishPhoto();

    // Flood fill.
    void ApplyMagicWand(int startX, int startY);
    void FloodFillVarnek(int aX, int aY, int aFillColor);
    void ColorOneField(int x, int y);

    // Power-ups.
    void ApplyBomb(int x, int y);
    static bool CheckMatrixLocation(int i, int j);
    void ExplodeTheField(int x, int y);
    void ColorHalfOfUncoloredPixels();

    // Colors the cell with its own number through the session and reacts to what that did (a
    // number or the picture done). False for empty cells, places outside the grid and cells
    // colored already.
    bool ColorField(int x, int y);
    // The same for a touch (press, drag, bomb): the colored cell pops into place.
    bool PressField(int x, int y);
    // The cell just colored by a touch pops into place (the few cells of a press or a bomb; a
    // region colored at once does not).
    void PopField(int x, int y);
    // The cell flashes in the danger color: it was pressed while another number is chosen.
    void FlashWrongField(int x, int y);
    static inline const engine::Color kDangerColor{0xE5 / 255.0f, 0x48 / 255.0f, 0x4D / 255.0f, 1.0f};
    // The cell storage and the drawn grid, for the handles and the touch handling.
    BoardCells& cells() { return session_.cells(); }
    const BoardCells& cells() const { return session_.cells(); }
    engine::GridRenderer* grid() const { return session_.cells().grid; }
    // The picture on the board as data; an observer set here hears of every colored cell.
    BoardSession& session() { return session_; }
    const BoardSession& session() const { return session_; }
    // The board's local space (the container's) to grid place; false between or outside cells.
    bool CellAtLocal(engine::Vector2 local, int& x, int& y) const;
    // The same point in cell units, unclamped: cell (x, y) spans x..x+1, y..y+1.
    engine::Vector2 CellCoordsAtLocal(engine::Vector2 local) const;
    // The find button's search: the uncolored cell of `number` nearest to the point (cell
    // units) among those not shown since the number was chosen, then starting over; false
    // when the number has none left.
    bool FindNextCell(int number, engine::Vector2 near, int& x, int& y);
    // Every uncolored cell of the board, as cell indices.
    template <class F>
    void ForEachCellLeft(F&& f) {
        EnsureFinder();
        finder_.ForEachLeft(session_.progress(), std::forward<F>(f));
    }
    // Palette entries show how many cells of their number are left once fewer than this remain.
    static constexpr int kShowLeftBelow = 100;
    // Local centre of a cell, and the same in the world.
    engine::Vector3 LocalPositionOf(int x, int y) const;
    engine::Vector3 WorldPositionOf(int x, int y) const;
    // The board is shown: built, and saved when it goes.
    bool IsShown() const { return shown_; }
    // Saves the shown board's picture now (a window about to close), as a save point does.
    void SaveNow() {
        if (shown_) SaveAtSavePoint();
    }
    // Moves whenever a board is built or left.
    int boardGeneration() const { return boardGeneration_; }
    // Whether the customization overlay is shown over the cells.
    bool EffectsShown() const { return effectsShown_; }

    // The palette entry named by the number, or null.
    engine::Node* FindColorEntry(int number) const;
    // The gray an uncolored cell of palette color c shows in the zoomed-out mode.
    static engine::Color ShadeOf(const engine::Color& c) { return PaletteBar::ShadeOf(c); }
    // Where the bar scrolls to select the entry at `position` among `paletteLength` entries.
    static float ScrollTargetFor(int position, int paletteLength, float screenAspect) {
        return PaletteBar::ScrollTargetFor(position, paletteLength, screenAspect);
    }
    // Recolors the shade slots for the chosen number in the current display mode.
    void RecolorShades(int active);
    // The shown percentage: done / (done + left), halves to even, 100 shown as 99 until finished.
    static int ProgressPercentage(int done, int left, bool finished);
    // Uncolored cells of number k on the board.
    int RemainingOf(int k) const { return session_.progress().Remaining(k); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Saves at a save point (leaving the board, the app going to the background): lists whose
    // earlier save failed first, then the picture on the board; a failure tells the user and
    // is tried again at the next save point.
    void SaveAtSavePoint();
    void OpenRecording(PictureRef where);
    void StepReplay();
    static void SaveListOfCategory(int category, int index = 0);
    void EnsureSlots(int paletteSize);
    void EnsureGrid();
    void ShowEffectOverlay(bool show);
    void ScaleGridThresholds();
    // What a colored cell sets off on the board: the started note, a done number, a done picture.
    bool React(const ColorResult& result);
    void GiveStartedNote();
    void RefreshNumberViews();
    void CompleteNumber(int number);
    void ShowLeftOf(int number);
    // Cells of each number on the board, counted as its palette is built.
    std::vector<int> totals_;
    // Builds the find button's index of the cells left, once per board, when first needed.
    void EnsureFinder();
    // Keeps the palette's counts of cells left with every colored cell, whatever colored it.
    struct LeftCounts final : CellColoredObserver {
        PixelArt* board = nullptr;
        void CellColored(const ColorResult& result) override;
    } leftCounts_;
    void CheckFinishedPhoto();
    void ScheduleCount();
    void CommitPreview();

    bool customizationBuilt_ = false;
    bool shown_ = false;
    bool startedNoteGiven_ = false;
    // Moves whenever a board is built or left, so long loops notice they lost their board.
    int boardGeneration_ = 0;
    BoardSession session_;
    CellFinder finder_;
    bool finderBuilt_ = false;
    BoardRecording recording_;
    BoardReplay replay_;
    engine::Node* effectOverlay_ = nullptr;
    engine::Node* mat_ = nullptr;
    bool effectsShown_ = false;
    // The picture on the board was finished before it was opened.
    bool reopenedFinished_ = false;
    bool syncFromRecord_ = true;
    std::vector<engine::Color::Bytes> shadeBytes_;
    std::vector<engine::Color::Bytes> fullBytes_;  // palette as preview pixels
    std::vector<std::uint8_t> visited_;  // flood fill marks, storage kept for the next fill
    std::vector<Point> queue_;           // flood fill queue, storage kept likewise
    // The debounced recount: no routine per colored cell, just a deadline Update watches.
    bool countDue_ = false;
    double countDueAt_ = 0.0;
    PaletteBar bar_{{colorEntryTemplate, imagesColorsHolder, colorsScrollView, grayscaleMaterialsForFields, clrs,
                     targetNormalizedPosition, getToPosition, colorFinished}};
    FinishingSequence finish_{{fireworks, continueButtonOnFinieshedColoring, finishedInPrecentigeGO, coloringStuff, colorsObject,
                               numberOfFinishedPhotos, photoIsFinished}};
};

}  // namespace app
