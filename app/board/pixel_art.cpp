/*
 * Runs the coloring screen from showing a picture to saving and leaving it. OnEnable loads the
 * record into the session and builds the palette from it; a press then goes through
 * session_.Color, and React turns the result into a finished number, a finished picture and a
 * recount. Update drives what takes time: the replay, the cells, the preview, the delayed recount
 * and the palette scroll. Saving must come before ClearBoard, which empties the session that the
 * save reads.
 */
#include "app/board/pixel_art.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/board/palette_entry.hpp"
#include "app/board/power_ups_controller.hpp"
#include "app/data/category_code.hpp"
#include "app/data/coloring_recording.hpp"
#include "app/data/save_retry.hpp"
#include "app/data/settings_keys.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/finish/replay_schedule.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/list_names.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/render/grid_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {
constexpr double kRecountDelay = 0.5;
}  // namespace

int FieldMatrix::width() const { return board_->cells().progress.width(); }
int FieldMatrix::height() const { return board_->cells().progress.height(); }

// An empty cell or a place outside gives a default handle. The const_cast is there because a
// handle acts on the board, while the matrix holds it as const.
OneField FieldMatrix::At(int x, int y) const {
    const BoardProgress& p = board_->cells().progress;
    if (!p.Contains(x, y)) return {};
    const std::size_t i = p.Index(x, y);
    return p.IsEmpty(i) ? OneField{} : OneField{const_cast<PixelArt*>(board_), i};
}

void PixelArt::Awake() {
    // A drag by the user ends the automatic scroll; otherwise Update would keep pulling the bar
    // towards its target under the finger.
    if (colorsScrollView) colorsScrollView->onBeginDrag.AddListener([this](engine::PointerEventData&) { DragStarted(); });
}

// ---------------------------------------------------------------------------------------------
// Showing, leaving, saving

void PixelArt::OnEnable() {
    EnableEffects(false);
    if (ChoosingFilterView::choosingFilterView && ChoosingFilterView::choosingFilterView->filtersObject)
        ChoosingFilterView::choosingFilterView->filtersObject->SetActive(false);
    if (colorsObject) colorsObject->SetActive(true);
    if (coloringStuff) coloringStuff->SetActive(true);
    // Loading comes first: GenerateColors and CountFinished return at once without a holder, and
    // both read the session's progress.
    LoadFromCategory();
    GenerateColors();
    CountFinished();
    // Numbers are the point of the board: open close enough to read them when the picture allows.
    if (ColoringControll* camera = ColoringControll::coloringControll) camera->FitOpeningZoom();
    if (finishedInPrecentigeGO) finishedInPrecentigeGO->SetActive(true);
    // Set only after the board is built, since OnDisable, OnApplicationPause and SaveNow take it
    // as leave to save.
    shown_ = true;
    // The frame, filter and background choices are built at the first showing and kept; ClearBoard
    // does not reset this flag.
    if (!customizationBuilt_) {
        customizationBuilt_ = true;
        if (ChoosingFrameView::choosingFrameView) ChoosingFrameView::choosingFrameView->InitializeFrames();
        if (ChoosingFilterView::choosingFilterView) ChoosingFilterView::choosingFilterView->InitializeEffects();
        if (ChoosingBackgroundView::choosingBackgroundView) ChoosingBackgroundView::choosingBackgroundView->InitializeBackgrounds();
    }
}

void PixelArt::OnDisable() {
    if (!shown_) return;
    shown_ = false;
    if (colorsObject) colorsObject->SetActive(true);
    if (coloringStuff) coloringStuff->SetActive(true);
    if (ChoosingFilterView::choosingFilterView && ChoosingFilterView::choosingFilterView->filtersObject)
        ChoosingFilterView::choosingFilterView->filtersObject->SetActive(false);
    if (FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        FinishedPhotoChooseActionController::finishedPhotoChooseActionController->Activate(false);
    blockPanAndZoom = false;
    // The tear-down below must happen whatever the disk says; the record keeps the progress and
    // the next save writes it again.
    SaveAtSavePoint();
    ClearBoard();
    if (CustimizeControls::custimizeControls) CustimizeControls::custimizeControls->ClearTexturesUsedForCustimizingPhoto();
}

void PixelArt::ClearBoard() {
    // The raised generation lets work started on this board notice that it is gone. The finder
    // flag and the pending recount are dropped as well, so neither carries over to the next
    // picture.
    ++boardGeneration_;
    finderBuilt_ = false;
    countDue_ = false;
    getToPosition = false;
    numberOfPixelsForColoring = 0;
    // The replay and the recording both work on the session, so they end before it is cleared.
    replay_.Stop();
    recording_.Close();
    // The storage stays reserved for the next picture; only the drawn grid empties.
    session_.Clear();
    bar_.Clear();
    finish_.Reset();
}

void PixelArt::OnApplicationPause(bool paused) {
    if (!paused || !shown_) return;
    SaveAtSavePoint();
    // The save wrote the edit time, and coloring the started note, into the settings: an app
    // in the background may be ended without another word, so they go to disk now.
    engine::SettingsStore::TrySave();
}

void PixelArt::SaveAtSavePoint() {
    SaveRetry::RetryPending([](int category) { SaveListOfCategory(category); });
    SaveRetry::Attempt(session_.picture().code, [this] { SaveCurrentProgrees(); });
    // After the list: a recording never runs ahead of the progress it replays.
    recording_.Save();
}

void PixelArt::OpenRecording(PictureRef where) {
    // If no path can be made, the recording is still opened with an empty one and the picture can
    // be colored as usual; StartReplay checks for the empty path before reading.
    std::filesystem::path path;
    try {
        path = RecordingPathOf(where);
    } catch (const std::exception& ex) {
        engine::Log::Warn("the coloring is not recorded: {}", ex.what());
    }
    recording_.Open(session_, path, ListNameOfCode(where.code));
    session_.SetObserver(&recording_);
}

void PixelArt::RestartRecording(PictureRef picture) {
    // A picture that is not on the board is left alone here, because recording_ belongs to the
    // board's picture only.
    if (session_.record() && session_.picture() == picture) recording_.Restart();
}

void PixelArt::SaveListOfCategory(int category, int index) {
    if (AllCategoriesController* gallery = AllCategoriesController::allCategoriesController) gallery->SaveListOf(category, index);
}

void PixelArt::SaveCurrentProgrees() {
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    const std::shared_ptr<PixelArtPhotoHolder>& record = session_.holder();
    // The record goes back into the gallery's list before anything is refreshed or written. If
    // PutBack refuses it, the method stops, so the list is not saved for a picture it did not
    // take.
    if (!gallery || !record || !gallery->PutBack(session_.picture(), record)) return;
    gallery->RefreshPicture(session_.picture(), record);
    gallery->SaveListOf(session_.picture().code, session_.picture().index);
    if (SavePhotoForNoificationHelper::savePhotoForNotifHelper)
        SavePhotoForNoificationHelper::savePhotoForNotifHelper->SavePhotoForNotification(record);
}

void PixelArt::Update() {
    if (replay_.running()) StepReplay();
    session_.cells().Update(engine::Time::time);
    // However many cells were colored since the last frame, the preview is committed at most once
    // per Update.
    if (session_.TakePreviewChange()) CommitPreview();
    if (countDue_ && engine::Time::time >= countDueAt_) {
        countDue_ = false;
        CountFinished();
    }
    bar_.Update(static_cast<float>(engine::Time::deltaTime));
}

// ---------------------------------------------------------------------------------------------
// Coloring and completion

void PixelArt::GenerateColors() {
    if (!holder) return;
    // Numbers with no cells left get no entry. The entries must exist before the loop at the end,
    // where ShowLeftOf looks them up.
    bar_.Build([this](int k) { return RemainingOf(k) != 0; }, [this](std::string_view name) { ClickedOnColor(name); }, cells());
    const BoardProgress& progress = session_.progress();
    totals_.assign(clrs.size(), 0);
    // Counts all cells of each number, colored or not. Numbers 0, 0, 2, -1 with three palette
    // colors give totals of 2, 0, 1; the bounds test skips -1 and numbers beyond the palette.
    for (const std::int16_t n : progress.numbers())
        if (n >= 0 && static_cast<std::size_t>(n) < totals_.size()) ++totals_[static_cast<std::size_t>(n)];
    for (int k = 0; k < static_cast<int>(clrs.size()); ++k) ShowLeftOf(k);
}

void PixelArt::ClickedOnColor(std::string_view name) {
    // Choosing a number, even the same one again, starts the find button's round afresh.
    finder_.Restart();
    bar_.Choose(name, cells());
}

bool PixelArt::FindNextCell(int number, engine::Vector2 near, int& x, int& y) {
    const BoardProgress& p = session_.progress();
    EnsureFinder();
    const std::size_t i = finder_.Next(p, number, near.x, near.y);
    // x and y are written only when a cell was found, so the caller must not read them after
    // false.
    if (i == CellFinder::npos) return false;
    x = p.XOf(i);
    y = p.YOf(i);
    return true;
}

void PixelArt::EnsureFinder() {
    // The index is built at the first search or walk over the cells left, and ClearBoard clears
    // the flag so that the next board builds its own.
    if (finderBuilt_) return;
    finderBuilt_ = true;
    finder_.Build(session_.progress());
}

void PixelArt::LeftCounts::CellColored(const ColorResult& result) {
    if (board) board->ShowLeftOf(result.number);
}

// Numbers without an entry are skipped. With 200 cells in all and 50 remaining, the entry shows 50
// and a bar three quarters full.
void PixelArt::ShowLeftOf(int number) {
    engine::Node* entry = FindColorEntry(number);
    if (!entry) return;
    const int remaining = RemainingOf(number);
    PaletteEntry::ShowLeft(*entry, remaining, kShowLeftBelow);
    const int total = number >= 0 && static_cast<std::size_t>(number) < totals_.size() ? totals_[static_cast<std::size_t>(number)] : 0;
    PaletteEntry::ShowShare(*entry, remaining, total);
}
void PixelArt::RecolorShades(int active) { bar_.RecolorShades(active, cells()); }
void PixelArt::DragStarted() { bar_.StopScrolling(); }
engine::Node* PixelArt::FindColorEntry(int number) const { return bar_.Entry(number); }

bool PixelArt::ColorField(int x, int y) { return React(session_.Color(x, y)); }

bool PixelArt::PressField(int x, int y) {
    const ColorResult result = session_.Color(x, y);
    // The cell pops into place before what its coloring completes (the wave of a finish) starts.
    if (result) PopField(x, y);
    return React(result);
}

void PixelArt::DidColorOneField(int number, int x, int y) {
    // Past the test for -1 the number plays no part: the session is given only the place.
    if (number != -1) React(session_.Color(x, y));
}

bool PixelArt::React(const ColorResult& result) {
    if (!result) return false;
    GiveStartedNote();
    if (result.numberDone()) {
        // The views are refreshed before CompleteNumber, which picks the next number from
        // restOfColors; with a stale list the number just done would still count as open. The
        // picture is checked only here, since its last cell is also the last of some number.
        RefreshNumberViews();
        CompleteNumber(result.number);
        if (result.pictureDone()) CheckFinishedPhoto();
    }
    ScheduleCount();
    return true;
}

void PixelArt::GiveStartedNote() {
    // The key is built once per board: the name cannot change while the picture is shown.
    if (startedNoteGiven_) return;
    startedNoteGiven_ = true;
    if (session_.picture().code == CategoryCode::CUSTOM_PHOTOS) return;
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    const std::string photo = gallery ? gallery->nameOfCurrentPhoto : std::string();
    const std::string key = SettingsKeys::PictureStartedNote(photo);
    // The settings key outlasts the board, so opening the same picture again does not log another
    // start. Only the key's presence is tested here, not its value.
    if (engine::SettingsStore::HasKey(key)) return;
    engine::SettingsStore::SetString(key, "aaa");
    if (CommunicationController::communicationController) CommunicationController::communicationController->LogPhotoStarted(photo);
}

void PixelArt::RefreshNumberViews() {
    session_.CompleteNumbers(finishedColors);
    session_.OpenNumbers(restOfColors);
}

void PixelArt::CompleteNumber(int number) {
    if (engine::Node* entry = FindColorEntry(number)) {
        PaletteEntry::ShowDoneMark(*entry, true);
        StartCoroutine(bar_.LetGo(entry));
    }
    // A negative result means no number is open any more, and the choice stays as it is.
    const int next = BoardProgress::NextNumber(number, restOfColors);
    if (next < 0) return;
    // The bar holds this field by reference as autoChosen, so it has to be set before the choice
    // is made.
    colorFinished = true;
    ClickedOnColor(std::to_string(next));
}

void PixelArt::ScheduleCount() {
    countDue_ = true;
    // Each colored cell moves the deadline on. Cells colored at 10.0 and 10.3 lead to one count,
    // at the first Update from 10.8, so a long drag does not rewrite the text for each cell.
    countDueAt_ = engine::Time::time + kRecountDelay;
}

void PixelArt::CheckAllColors() {
    if (!holder) return;
    // The board was built from the record just now; otherwise cells colored elsewhere meanwhile
    // are taken over, so the recount follows the record.
    if (syncFromRecord_) session_.TakeOverRecord();
    RefreshNumberViews();
    for (int k = 0; k < static_cast<int>(clrs.size()); ++k) {
        engine::Node* entry = FindColorEntry(k);
        if (!entry) continue;
        // Done entries are hidden at once, without the shrinking that CompleteNumber starts;
        // entries still open lose any done mark.
        if (RemainingOf(k) == 0)
            entry->SetActive(false);
        else
            PaletteEntry::ShowDoneMark(*entry, false);
    }
    CheckFinishedPhoto();
}

void PixelArt::CheckFinishedPhoto() {
    if (!holder || !session_.AllColored()) return;
    // Must be set before CountFinished, because the percentage stays at 99 until the record says
    // finished.
    holder->isFinished = true;
    // Whatever finished it, the line beside the fireworks reads 100 %.
    CountFinished();
    if (MyWorksChooseActionDialog::shareClickedFromMyWorks) {
        // The request to share is used up here, so a later finish goes through FinishPhoto again.
        MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
        StartShare();
    } else {
        FinishPhoto();
    }
}

int PixelArt::ProgressPercentage(int done, int left, bool finished) { return BoardProgress::Percentage(done, left, finished); }

void PixelArt::CountFinished() {
    if (!holder) return;
    countOfFinishedFields = session_.progress().done();
    countOfNotFinishedFields = session_.progress().left();
    // 50 cells done and 150 left give 25. The three counts are brought up to date even when there
    // is no text to show them in.
    finishPercentage = ProgressPercentage(countOfFinishedFields, countOfNotFinishedFields, holder->isFinished);
    if (finishedInPrecentige)
        finishedInPrecentige->text = XmlParserController::ReturnLocalizedText(102) + "\n" + std::to_string(finishPercentage) + " %";
}

void PixelArt::FinishPhoto() {
    // Touches stay ignored from here until OnDisable clears the flag.
    blockPanAndZoom = true;
    // A picture finished before it was opened is shown finished, not counted again.
    finish_.Run(*this, !reopenedFinished_, [this] { SaveAtSavePoint(); }, cells(), boardGeneration_);
}

void PixelArt::ContinueButtonOnFinieshedColoringClicked() { finish_.Continue(); }

// ---------------------------------------------------------------------------------------------
// Replay

void PixelArt::StartReplay() {
    if (!holder || !holder->isFinished || replay_.running()) return;
    // What was colored since the last save point is on disk first, so the replay has it all.
    recording_.Save();
    // Without a path or a readable recording the schedule gets null and is made from the record
    // alone.
    const std::optional<ColoringRecording> cells = recording_.path().empty() ? std::nullopt : ReadRecording(recording_.path());
    if (FinishedPhotoChooseActionController* bar = FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        bar->Activate(false);
    // Plain shades under the replay: no number stands out as the chosen one.
    RecolorShades(-1);
    replay_.Begin(MakeReplaySchedule(*holder, cells ? &*cells : nullptr), session_.cells(), engine::Time::time);
}

void PixelArt::StepReplay() {
    // A mouse press or a touch that began this frame counts as a tap; a finger already held down
    // does not skip the replay.
    const bool tapped = engine::Input::GetMouseButtonDown(0) ||
                        std::any_of(engine::Input::touches().begin(), engine::Input::touches().end(),
                                    [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
    // A skip and the last step both fall through to the lines below, which bring back the actions
    // StartReplay hid; while Step returns false the method ends early.
    if (tapped)
        replay_.Skip(session_.cells());
    else if (!replay_.Step(session_.cells(), engine::Time::time))
        return;
    if (FinishedPhotoChooseActionController* bar = FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        bar->Activate(true);
}

void PixelArt::StartShare() {
    if (ShareController* share = ShareController::shareController) {
        // The picture is handed over before the screen is activated, so the share screen has it
        // from the start.
        share->holder = holder;
        share->ActivateScreen(true);
    }
}

}  // namespace app
