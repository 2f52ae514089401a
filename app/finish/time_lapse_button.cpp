/*
 * Starts a time-lapse export on a press and mirrors its progress in the button's label. The press
 * picks a record and the matching recording path from the share screen or the board, then
 * TimeLapseController does the work. Update polls that controller each frame, so any such button
 * shows the progress, whichever one started the export.
 */
#include "app/finish/time_lapse_button.hpp"

#include <cmath>

#include "app/board/pixel_art.hpp"
#include "app/finish/share_controller.hpp"
#include "app/finish/time_lapse_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/shell/shell_parts.hpp"
#include "engine/core/node.hpp"
#include "engine/scene/layout.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

void TimeLapseButton::ReadLayout(const pugi::xml_node& xml, engine::LayoutContext& ctx) {
    ctx.AllowOnly(xml, {"forShareScreen"});
    forShareScreen = ctx.Bool(xml, "forShareScreen", false);
}

void TimeLapseButton::Start() {
    if (engine::Node* n = node()) {
        if (engine::Node* l = n->Find("Label")) label_ = l->GetComponent<engine::Text>();
        if (auto* button = n->GetComponent<engine::Button>()) button->onClick.AddListener([this] { Clicked(); });
    }
}

void TimeLapseButton::Clicked() {
    PlayClick();
    TimeLapseController* maker = TimeLapseController::timeLapseController;
    // One export runs at a time, so presses during it are ignored.
    if (!maker || maker->busy()) return;
    std::shared_ptr<PixelArtPhotoHolder> record;
    int category = 0, index = 0;
    if (forShareScreen) {
        // The share screen's picture is the one last opened, from My Works or on the board.
        if (ShareController* share = ShareController::shareController) record = share->holder;
        // Category and index must belong to the same picture as the record, since they choose the
        // recording that orders its cells.
        category = MyWorksChooseActionDialog::currentCategory;
        index = MyWorksChooseActionDialog::currentPhoto;
    } else if (PixelArt* board = PixelArt::pixelArt) {
        record = board->holder;
        category = PixelArt::currentCategory;
        index = PixelArt::currentImage;
    }
    if (!record) return;
    maker->SaveTimeLapse(*record, TimeLapseController::RecordingOf(category, index));
}

void TimeLapseButton::Update() {
    const TimeLapseController* maker = TimeLapseController::timeLapseController;
    const bool busy = maker && maker->busy();
    if (!label_) return;
    if (busy) {
        // Saved on the first busy frame only; later the label holds a percentage, which would
        // otherwise be restored as the idle text.
        if (!showingProgress_) idleText_ = label_->text;
        showingProgress_ = true;
        // Rounded down, so 0.956 shows as "95 %".
        std::string shown = std::to_string(static_cast<int>(std::floor(maker->progress() * 100.0f))) + " %";
        if (label_->text != shown) label_->text = std::move(shown);
    } else if (showingProgress_) {
        label_->text = idleText_;
        showingProgress_ = false;
    }
}

}  // namespace app
