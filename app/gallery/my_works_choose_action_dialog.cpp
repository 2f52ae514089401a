/*
 * Runs the dialog offered for one picture of My Works. Start binds each button to a member
 * function; SetDialog then picks the buttons that suit the record, and ShowPicture fills in
 * preview, title, details and progress. The print, share, restart and delete handlers work from
 * tempHolder or from currentCategory and currentPhoto, while those that open the board use the
 * gallery's nameOfImageForColoring, so all of these must describe the same picture. Several
 * handlers leave their origin in flags, set before the next screen opens.
 */
#include "app/gallery/my_works_choose_action_dialog.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/board/pixel_art.hpp"
#include "app/data/category_code.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "app/gallery/picture_titles.hpp"
#include "app/gallery/special_category_controller.hpp"
#include "app/data/utils.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/screen_controler.hpp"
#include "engine/core/node.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

// Skips a missing node or one without a button, so a layout may leave buttons out. Old listeners
// go first, so binding twice still runs the action once per press.
void Bind(engine::Node* n, void (MyWorksChooseActionDialog::*action)()) {
    if (!n) return;
    auto* button = n->GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // Through the slot, so a press during tear-down does nothing.
    button->onClick.AddListener([action] {
        if (MyWorksChooseActionDialog* d = MyWorksChooseActionDialog::myWorksChooseActionDialog) (d->*action)();
    });
}

void CloseAll() {
    if (DialogController* dialogs = DialogController::dialogController) dialogs->DeactivateAllDialogs();
}

void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the key is not
    // replaced again and the loop ends.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// The customizing controls and the coloring parts exclude each other: showing one side hides the
// other.
void ShowBoardTools(bool customizing) {
    if (CustimizeControls* c = CustimizeControls::custimizeControls) c->Activate(customizing);
    if (PixelArt* board = PixelArt::pixelArt) {
        Show(board->colorsObject, !customizing);
        Show(board->coloringStuff, !customizing);
    }
}

}  // namespace

void MyWorksChooseActionDialog::Start() {
    Bind(closeButton, &MyWorksChooseActionDialog::CloseClicked);
    Bind(addTextureButton, &MyWorksChooseActionDialog::CustimizeClicked);
    Bind(continueButton, &MyWorksChooseActionDialog::OpenClicked);
    Bind(deleteButton, &MyWorksChooseActionDialog::DeleteClicked);
    Bind(shareButton, &MyWorksChooseActionDialog::ShareClicked);
    Bind(restartAndOpenButton, &MyWorksChooseActionDialog::RestartClicked);
    Bind(printButton, &MyWorksChooseActionDialog::PrintClicked);
    Bind(replayButton, &MyWorksChooseActionDialog::ReplayClicked);
}

void MyWorksChooseActionDialog::PrintClicked() {
    PlayClick();
    if (CommunicationController* bridge = CommunicationController::communicationController; bridge && tempHolder)
        bridge->PrintSheet(*tempHolder, TitleOf(currentCategory, currentPhoto));
}

void MyWorksChooseActionDialog::ActivateDialog(bool show) {
    if (node()) node()->SetActive(show);
}

void MyWorksChooseActionDialog::SetDialog(const PixelArtPhotoHolder* record) {
    if (!record) return;
    // A finished picture offers customizing and replay, an unfinished one offers continuing
    // instead. Deleting is limited to records marked isFromDevice.
    Show(addTextureButton, record->isFinished);
    Show(continueButton, !record->isFinished);
    Show(replayButton, record->isFinished);
    Show(shareButton, true);
    Show(deleteButton, record->isFromDevice);
}

std::string MyWorksChooseActionDialog::TitleOf(int code, int index) {
    if (code == CategoryCode::CUSTOM_PHOTOS) return XmlParserController::ReturnLocalizedText(kTextOwnPicture);
    const AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    const std::string list = g && code >= 0 ? g->ListNameOf(code) : std::string();
    // The picture's own title wins; without one, the category's text stands in, so code 2 reads
    // text kTextFirstCategory + 2. A negative code has no list and no such fallback, so the title
    // can stay empty.
    std::string title = PictureTitles::Shipped().Of(list, index);
    if (title.empty() && code >= 0 && code < CategoryCode::CUSTOM_PHOTOS)
        title = XmlParserController::ReturnLocalizedText(AllCategoriesController::kTextFirstCategory + code);
    return title;
}

std::string MyWorksChooseActionDialog::DetailsOf(const PixelArtPhotoHolder& record, int percent) {
    // The localized line carries the placeholders, so a translation may reorder or omit them. A 40
    // by 30 record with 12 colors at 50 percent fills in "40x30", "12" and "50".
    std::string line = XmlParserController::ReturnLocalizedText(kTextDetails);
    ReplaceAll(line, "{{SIZE}}", std::to_string(record.width) + "x" + std::to_string(record.height));
    ReplaceAll(line, "{{COLORS}}", std::to_string(record.colors.size()));
    ReplaceAll(line, "{{PERCENT}}", std::to_string(percent));
    return line;
}

void MyWorksChooseActionDialog::ShowPicture() {
    const PixelArtPhotoHolder* record = tempHolder.get();
    if (!record) return;
    const PhotoTileController::Thumbnail thumb = PhotoTileController::MakeThumbnail(*record);
    // Transparent cells need no paint and don't count toward the total: 50 by 40 with 500
    // transparent leaves 1500. The product is widened before multiplying, and the result is held
    // at 0 or above.
    const long long cells = std::max(0LL, static_cast<long long>(record->width) * record->height - thumb.transparent);
    const int percent = PhotoTileController::Percent(thumb.painted, static_cast<int>(cells));
    if (previewImage) {
        previewImage->texture = thumb.texture;
        // The picture keeps its shape inside the square frame.
        if (auto* rt = engine::RectTransform::Of(previewImage->node()); rt && record->width > 0 && record->height > 0) {
            // The longer side of the current size is kept, so repeated calls don't shrink the
            // preview. With a side of 300, a 60 by 40 picture becomes 300 by 200, and a 40 by 60
            // one after it 200 by 300.
            const float side = std::max(rt->sizeDelta().x, rt->sizeDelta().y);
            const float w = static_cast<float>(record->width), h = static_cast<float>(record->height);
            rt->SetSizeDelta(w >= h ? engine::Vector2{side, side * h / w} : engine::Vector2{side * w / h, side});
        }
    }
    if (titleText) titleText->text = TitleOf(currentCategory, currentPhoto);
    if (detailsText) detailsText->text = DetailsOf(*record, percent);
    // A rounded fill grows from the left: its right edge sits at the share colored.
    if (progressFill) {
        const float fraction = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
        if (auto* rt = engine::RectTransform::Of(progressFill->node())) rt->SetAnchorMax({fraction, 1.0f});
        // 37 percent puts the right anchor at 0.37. At 0 the fill is switched off, and a later
        // call with some progress switches it on again.
        progressFill->node()->SetActive(fraction > 0.0f);
    }
}

void MyWorksChooseActionDialog::CloseClicked() { CloseAll(); }

void MyWorksChooseActionDialog::OpenClicked() {
    // Set before the open call, so code that runs during opening already sees where the request
    // came from.
    coloringClickedFromMyWorks = true;
    CloseAll();
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenStartColoring(g->nameOfImageForColoring);
}

void MyWorksChooseActionDialog::CustimizeClicked() {
    coloringClickedFromMyWorks = true;
    CloseAll();
    addTextureFromMyWorksClicked = true;
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenStartColoring(g->nameOfImageForColoring);
    // Follows the open call, so this choice of tools stands over whatever opening has shown.
    ShowBoardTools(true);
}

void MyWorksChooseActionDialog::ReplayClicked() {
    coloringClickedFromMyWorks = true;
    CloseAll();
    // Opened quietly, as for customizing: the finished picture without its fireworks.
    addTextureFromMyWorksClicked = true;
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController) g->OpenStartColoring(g->nameOfImageForColoring);
    // Asked for after the open call, because the board must first be told which picture to show.
    if (PixelArt* board = PixelArt::pixelArt) board->StartReplay();
}

void MyWorksChooseActionDialog::RestartClicked() {
    // Customizing and replay leave this flag set, so it is cleared here before the restart.
    addTextureFromMyWorksClicked = false;
    CloseAll();
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    if (g) {
        // Addresses the picture by category and index, unlike the open handlers, which pass a
        // name.
        g->ResetPicture({currentCategory, currentPhoto});
    }
    ShowBoardTools(false);
}

void MyWorksChooseActionDialog::ShareClicked() {
    AllCategoriesController* g = AllCategoriesController::allCategoriesController;
    // Looked up before anything closes, because a missing gallery or record must leave the dialog
    // as it is.
    std::shared_ptr<PixelArtPhotoHolder> record = g ? g->RecordAt(currentCategory, currentPhoto) : nullptr;
    if (!record) return;  // nothing to share: the dialog stays
    shareClickedFromMyWorks = true;
    CloseAll();
    if (ScreenControler* screens = ScreenControler::screenController) screens->DeactivateAllScreens();
    if (ShareController* share = ShareController::shareController) {
        // The holder is handed over before the screen is activated, so the screen has its record
        // when it comes up.
        share->SetHolder(std::move(record));
        share->ActivateScreen(true);
    }
}

void MyWorksChooseActionDialog::DeleteClicked() {
    // The name is built from the index alone, "customImage7" for currentPhoto 7, and
    // currentCategory is not consulted. This relies on SetDialog offering the button just for
    // device pictures.
    if (AllCategoriesController* g = AllCategoriesController::allCategoriesController)
        g->DeleteCustomPhoto("customImage" + std::to_string(currentPhoto));
    CloseAll();
}

}  // namespace app
