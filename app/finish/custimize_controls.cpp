/*
 * Runs the bar under a finished picture, from its opening to its two ways out. Enabling it sets
 * the header and camera, clears the previous decoration through the three views and opens the
 * effects tab. A tab press restyles the tabs and calls its view, which comes back through OpenList
 * with its own panel, so one list shows at a time. Done hands over to the action bar and restart
 * to the my-works dialog. The views, board, camera and header are looked up at each use, and a
 * missing one is skipped.
 */
#include "app/finish/custimize_controls.hpp"

#include "app/board/coloring_controll.hpp"
#include "app/board/pixel_art.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/finish/slot_button.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

constexpr int kTitleCustomize = 77;
constexpr int kTitleApp = 0;
// The band sizes in board_decoration.cpp rest on this value: a half height of 3 on a 9:16 screen
// shows 6 * 9 / 16 = 3.375 units across, just under the 3.45 captured. Change them together.
constexpr float kDecoratingZoom = 3.0f;

engine::Node* PanelOfEffects() {
    ChoosingFilterView* v = ChoosingFilterView::choosingFilterView;
    return v ? v->filtersObject : nullptr;
}
engine::Node* PanelOfBackgrounds() {
    ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView;
    return v ? v->backgroundsView : nullptr;
}
engine::Node* PanelOfFrames() {
    ChoosingFrameView* v = ChoosingFrameView::choosingFrameView;
    return v ? v->frameView : nullptr;
}

void HideLists() {
    ShowNode(PanelOfEffects(), false);
    ShowNode(PanelOfBackgrounds(), false);
    ShowNode(PanelOfFrames(), false);
}

// Both parts are optional: a tab without a "Highlight" or a "Label" simply lacks that cue.
void StyleTab(engine::Node* tab, bool active, const engine::Color& activeColor, const engine::Color& inactive) {
    if (!tab) return;
    ShowNode(tab->Find("Highlight"), active);
    if (engine::Node* label = tab->Find("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->color = active ? activeColor : inactive;
}

}  // namespace

void CustimizeControls::Start() {
    // Keeps a repeated Start from adding the handlers twice, which would run each press twice. The
    // copy constructor leaves this flag out, so a copied bar binds its own buttons.
    if (bound_) return;
    bound_ = true;
    BindThroughSlot(AddTectureButton, custimizeControls, &CustimizeControls::AddTexturelicked);
    BindThroughSlot(AddBackgroundeButton, custimizeControls, &CustimizeControls::AddbackgroundClicked);
    BindThroughSlot(AddFrameButton, custimizeControls, &CustimizeControls::AddFrameClicked);
    BindThroughSlot(DoneEditingButton, custimizeControls, &CustimizeControls::DoneEditingClicked);
    BindThroughSlot(RestartButton, custimizeControls, &CustimizeControls::RestartClicked);
}

void CustimizeControls::Activate(bool show) {
    // The list panels are hidden by name here because they belong to the views, not to this class.
    if (!show) HideLists();
    ShowNode(node(), show);
}

void CustimizeControls::OnEnable() {
    if (HeaderController* header = HeaderController::headerController) {
        header->SetTitle(kTitleCustomize);
        header->ShowSettingsButton(false);
        header->ShowHomeButton(true);
    }
    if (ColoringControll* camera = ColoringControll::coloringControll) camera->SetPanCameraOrtographicSizeForShare(kDecoratingZoom);
    // The decoration is not kept: every visit starts with none of each.
    if (ChoosingFilterView* v = ChoosingFilterView::choosingFilterView) v->SetEffect("-1");
    // This also puts the share index back to -1, so a share made before any choice carries no old
    // background; the frame call below does the same for frames.
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) v->SetBackground("-1");
    if (ChoosingFrameView* v = ChoosingFrameView::choosingFrameView) v->SetFrame("-1");
    // Comes after the resets, so the bar opens on the effects list with none marked.
    AddTexturelicked();
}

void CustimizeControls::OnDisable() {
    // The lists' flags steer the back key only while the bar shows; left set, the next board
    // (or the action bar) would take a back press for the effects page and hide its palette.
    ChoosingFilterView::filerClicked = false;
    ChoosingBackgroundView::backgroundsbackClicked = false;
    if (HeaderController* header = HeaderController::headerController) {
        header->SetTitle(kTitleApp);
        header->ShowSettingsButton(true);
        header->ShowHomeButton(false);
    }
}

// Styles all three tabs on each call, so the previous one needs no separate reset; a number
// outside 0 to 2 leaves them all inactive.
void CustimizeControls::SelectTab(int tab) {
    StyleTab(AddTectureButton, tab == 0, activeColorTextForTexture, inactiveColor);
    StyleTab(AddBackgroundeButton, tab == 1, activeColorTextForBackround, inactiveColor);
    StyleTab(AddFrameButton, tab == 2, activeColorTextForFrame, inactiveColor);
}

void CustimizeControls::AddTexturelicked() {
    SelectTab(0);
    if (ChoosingFilterView* v = ChoosingFilterView::choosingFilterView) v->GoToEfects();
}

void CustimizeControls::AddbackgroundClicked() {
    SelectTab(1);
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) v->GoToBackgrounds();
}

void CustimizeControls::AddFrameClicked() {
    SelectTab(2);
    if (ChoosingFrameView* v = ChoosingFrameView::choosingFrameView) v->GoToFrames();
}

// The chosen effect, background and frame stay on the board, since hiding the bar clears only
// flags and header; the next OnEnable removes them.
void CustimizeControls::DoneEditingClicked() {
    Activate(false);
    if (FinishedPhotoChooseActionController* bar = FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        bar->Activate(true);
}

// The bar goes away even when there is no dialog to carry out the restart.
void CustimizeControls::RestartClicked() {
    Activate(false);
    if (MyWorksChooseActionDialog* dialog = MyWorksChooseActionDialog::myWorksChooseActionDialog) dialog->RestartClicked();
}

// Static, so the views can call it without holding the bar. The camera is reset on every tab
// change, which drops any zoom or pan made while another list was open.
void CustimizeControls::OpenList(engine::Node* panel) {
    if (ColoringControll* camera = ColoringControll::coloringControll) camera->ResetZoomAndPanForEffects();
    if (PixelArt* board = PixelArt::pixelArt) {
        ShowNode(board->colorsObject, false);
        ShowNode(board->coloringStuff, false);
    }
    // The requested panel is left out, so it isn't switched off and on again when its tab is
    // pressed twice. A null panel closes whichever lists exist.
    for (engine::Node* other : {PanelOfEffects(), PanelOfBackgrounds(), PanelOfFrames()})
        if (other != panel) ShowNode(other, false);
    ShowNode(panel, true);
}

// Empties only the sprites' pictures: the nodes stay as shown or hidden as they were, and the
// views keep their textures for the lists. The effect overlay is not touched.
void CustimizeControls::ClearTexturesUsedForCustimizingPhoto() {
    for (engine::Node* image : {ChoosingBackgroundView::choosingBackgroundView ? ChoosingBackgroundView::choosingBackgroundView->boardBackground : nullptr,
                                ChoosingFrameView::choosingFrameView ? ChoosingFrameView::choosingFrameView->boardFrame : nullptr})
        if (auto* sprite = image ? image->GetComponent<engine::SpriteRenderer>() : nullptr) sprite->sprite = nullptr;
}

}  // namespace app
