/*
 * Runs the share screen, from button wiring to handing a finished PNG to the platform bridge.
 * Enabling the screen's node records which board decoration was showing, queues a capture for the
 * end of the frame and, for a share from My Works, draws the record first so that the capture
 * contains it. A press on an offer copies the capture, blends in the watermark, writes the file
 * and passes its path on after a short wait. The capture lives in `tex` and the working copy in
 * `tempTex`, so sharing depends on the capture having completed. Closing goes through
 * ReturnToBoard, which puts the decoration back, or Done, which moves on to the categories.
 */
#include "app/finish/share_controller.hpp"


#include <algorithm>
#include <exception>
#include <string>

#include "app/board/coloring_controll.hpp"
#include "app/data/category_code.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/decoration_art.hpp"
#include "app/finish/share_helper.hpp"
#include "app/finish/share_image.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/services/save_photo_for_noification_helper.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/project_settings.hpp"
#include "app/shell/screen_controler.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/data_folder.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// Numbers given to the header's SetTitle: the first while this screen shows, the second once it
// closes.
constexpr int kTitleShare = 24;
constexpr int kTitleApp = 0;
constexpr int kTextTagLine = 55;
constexpr float kShareZoom = 3.0f;
constexpr double kShareDelay = 0.2;
constexpr double kCopiedSeconds = 2.0;

// Without a live settings instance, the tag comes from a default-constructed ProjectSettings, so
// callers need no null check.
std::string TagForShare() {
    return ProjectSettings::projectSettings ? ProjectSettings::projectSettings->TagForShare : ProjectSettings{}.TagForShare;
}

// `setPicture` separates "leave the texture alone" from "replace it": a null `picture` with true
// drops the image's reference to its texture, while with false the argument is ignored.
void ShowImage(engine::RawImage* image, bool show, std::shared_ptr<engine::Texture2D> picture, bool setPicture) {
    if (!image) return;
    if (setPicture) image->texture = std::move(picture);
    ShowNode(image->node(), show);
}

// The sign is tested before the cast, because -1 (none chosen) would turn into a huge unsigned
// index. Positions outside the list give null.
std::shared_ptr<engine::Texture2D> At(const std::vector<std::shared_ptr<engine::Texture2D>>& list, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[static_cast<std::size_t>(k)] : nullptr;
}

// Encoding and writing failures are logged and turned into false, so that no exception of theirs
// escapes into the share coroutine, which then just stops.
bool WritePng(const std::filesystem::path& path, const engine::Texture2D& texture) {
    try {
        engine::WriteFileAtomic(path, texture.EncodeToPNG());
        return true;
    } catch (const std::exception& ex) {
        engine::Log::Error("cannot write {}: {}", path.string(), ex.what());
        return false;
    }
}

// The board's background and frame sprites.
engine::Node* BoardBackground() {
    ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView;
    return v ? v->boardBackground : nullptr;
}
engine::Node* BoardFrame() {
    ChoosingFrameView* v = ChoosingFrameView::choosingFrameView;
    return v ? v->boardFrame : nullptr;
}

}  // namespace

void ShareController::Start() {
    // A second Start would add every listener again, and one press would then share twice.
    if (bound_) return;
    bound_ = true;
    auto bind = [](engine::Node* n, auto action) {
        if (auto* button = n ? n->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddListener([action] {
                // The instance is looked up at press time rather than captured, so a press after
                // the controller has gone does nothing.
                if (ShareController* s = ShareController::shareController) action(*s);
            });
    };
    bind(copyButton, [](ShareController& s) {
        PlayClick();
        s.CopyToClipboard();
    });
    bind(doneButton, [](ShareController& s) {
        PlayClick();
        s.Done();
    });
    // Each offer shares to its own app, whatever number its type has.
    for (const ShareOffer& offer : shareOffersClass) {
        // Worked out once at binding, so the listener holds a plain number and not a reference
        // into the offers list.
        const int target = TargetOf(offer.offerType);
        bind(offer.OfferButton, [target](ShareController& s) {
            PlayClick();
            s.SharePhoto(target);
        });
    }
}

// Toggling the node is what sets off OnEnable and OnDisable, so the capture and the clean-up both
// hang on this call. The footer gets the opposite state, and a missing header or footer is
// skipped.
void ShareController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (FooterController::footerController) FooterController::footerController->ActivateFooter(!show);
    if (HeaderController* header = HeaderController::headerController) {
        header->SetTitle(show ? kTitleShare : kTitleApp);
        header->ActivateHeader(true);
    }
}

void ShareController::OnEnable() {
    if (hashTagText) hashTagText->text = TagLine(XmlParserController::ReturnLocalizedText(kTextTagLine), TagForShare());
    if (HeaderController* header = HeaderController::headerController) {
        header->SetTitle(kTitleShare);
        header->ActivateHeader(true);
    }
    if (ColoringControll* camera = ColoringControll::coloringControll) camera->SetPanCameraOrtographicSizeForShare(kShareZoom);
    ShowNode(copiedObj, false);
    // Both conditions are needed: the flag tells where the share was started, and without a record
    // there would be nothing to draw on the card.
    const bool fromMyWorks = holder && MyWorksChooseActionDialog::shareClickedFromMyWorks;
    // Remembered for ReturnToBoard, since OnDisable hides these nodes and their state could not be
    // read afterwards. A share from My Works records both as false.
    boardBackgroundShown_ = !fromMyWorks && BoardBackground() && BoardBackground()->activeSelf();
    boardFrameShown_ = !fromMyWorks && BoardFrame() && BoardFrame()->activeSelf();
    // Over the board the band shows the board itself; the screen's own card would hide it.
    ShowNode(pictureCard, fromMyWorks);
    // Started before CreatePhoto, yet the capture still shows the drawn picture: the routine waits
    // for the end of the frame, and CreatePhoto runs within this call.
    StartCoroutine(TakeScreenShot());
    SetUpShareOffers();
    if (fromMyWorks) CreatePhoto();
}

// Undoes what the screen and the board were showing, however the screen was closed. `tex` is kept,
// while the drawn picture and the textures of the two overlay images are released.
void ShareController::OnDisable() {
    if (HeaderController* header = HeaderController::headerController) header->SetTitle(kTitleApp);
    // Left set, this would make the next opening over the board count as a share from My Works.
    MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
    tempTex.reset();
    ShowNode(BoardBackground(), false);
    ShowNode(BoardFrame(), false);
    ShowImage(backgroundRawImage, false, nullptr, true);
    ShowImage(frameRawImage, false, nullptr, true);
    if (engine::Node* frame = BoardFrame())
        if (auto* sprite = frame->GetComponent<engine::SpriteRenderer>()) sprite->sprite = nullptr;
}

engine::Routine ShareController::TakeScreenShot() {
    // The band is read from what was drawn this frame, so reading earlier would miss the screen as
    // it has just been set up.
    co_await engine::WaitForEndOfFrame();
    width = engine::Screen::width;
    height = engine::Screen::height;
    if (auto capture = CaptureScreenBand(rectT)) tex = std::move(capture);
}

// Draws the record at one pixel per cell, then sizes the image for the card. Point filtering keeps
// the cells sharp when that small texture is enlarged.
void ShareController::CreatePhoto() {
    ShowImage(backgroundRawImage, false, nullptr, false);
    ShowImage(frameRawImage, false, nullptr, false);
    if (!holder) return;
    tempTex = std::make_shared<engine::Texture2D>(SavePhotoForNoificationHelper::DrawRecord(*holder));
    tempTex->filterMode = engine::FilterMode::Point;
    tempTex->wrapMode = engine::WrapMode::Clamp;
    tempTex->Apply();
    ShowImage(image, true, tempTex, true);
    // Fitted into the square the layout gives it, keeping the picture's proportions.
    if (auto* rect = image ? engine::RectTransform::Of(image->node()) : nullptr) {
        // Taken from the layout only once, because the code below overwrites sizeDelta. Reading it
        // again after a fit to a short screen would make the reduced side the new maximum.
        if (pictureSide_ <= 0) pictureSide_ = std::max(rect->sizeDelta().x, rect->sizeDelta().y);
        float side = pictureSide_, shift = 0;
        // On a short screen (a tablet held upright is 1440 high) the band reaches under the header
        // and the panel: the picture keeps to the room between them, 24 clear of each.
        constexpr float kHeader = 150, kGap = 24;
        engine::Node* panel = node() ? node()->Find("Panel") : nullptr;
        auto* screen = node() ? engine::RectTransform::Of(node()) : nullptr;
        auto* band = image->node()->parent() ? engine::RectTransform::Of(image->node()->parent()) : nullptr;
        if (panel && screen && band) {
            // The heights read next must reflect the current layout, as the screen may have been
            // enabled only a moment ago.
            engine::Canvas::ForceUpdateCanvases();
            // With a height of 1440 and a panel of 500, top is 1290 and the room is 1290 - 500 -
            // 48 = 742. A side of 900 is cut to 742, while a side of 700 stays as it is.
            const float h = screen->rect().height, top = h - kHeader, bottom = engine::RectTransform::Of(panel)->rect().height;
            const float room = top - bottom - 2 * kGap;
            if (room > 0 && room < side) {
                side = room;
                // The picture sits at the band's middle; move it to the middle of the room.
                const float bandMiddle = (band->anchorMin().y + band->anchorMax().y) * 0.5f * h;
                // Continuing that example, a band anchored from 0.4 to 0.9 has its middle at 936
                // and the room has its own at 895, so the picture moves by -41, that is, down.
                shift = (top + bottom) * 0.5f - bandMiddle;
            }
        }
        rect->SetAnchoredPosition({0, shift});
        // The floor of 1 keeps an empty record from causing a division by zero. The longer edge
        // gets the full side: 50 x 100 cells with a side of 800 give k = 8 and a size of 400 x
        // 800.
        const float w = static_cast<float>(std::max(holder->width, 1)), h = static_cast<float>(std::max(holder->height, 1));
        const float k = side / std::max(w, h);
        rect->SetSizeDelta({w * k, h * k});
    }
}

// Shows an app's offer only if ShareHelper's last check found it installed; the default share
// needs no app and is offered regardless. This runs at each enable, so a later check shows up at
// the next opening.
void ShareController::SetUpShareOffers() {
    const auto& apps = ShareHelper::externalShareAppsDictionary;
    auto installed = [&apps](ShareHelper::ExternalShareAppIdentifier id) {
        // An app absent from the map counts as not installed, and find avoids adding an entry for
        // it.
        auto it = apps.find(id);
        return it != apps.end() && it->second.appIsInstaled;
    };
    for (const ShareOffer& offer : shareOffersClass) {
        bool show = false;
        switch (offer.offerType) {
            case ShareType::DefaultShare: show = true; break;
            case ShareType::ShareOnFacebook: show = installed(ShareHelper::ExternalShareAppIdentifier::FACEBOOK); break;
            case ShareType::ShareOnTwitter: show = installed(ShareHelper::ExternalShareAppIdentifier::TWITTER); break;
            case ShareType::ShareOnInstagram: show = installed(ShareHelper::ExternalShareAppIdentifier::INSTAGRAM); break;
        }
        ShowNode(offer.OfferButton, show);
    }
}

// The enum's numbers and the targets run in different orders, so a cast would reach the wrong app:
// ShareOnFacebook is 0 but its target is 2, and ShareOnInstagram is 2 but its target is 0.
int ShareController::TargetOf(ShareType type) {
    switch (type) {
        case ShareType::ShareOnInstagram: return 0;
        case ShareType::ShareOnTwitter: return 1;
        case ShareType::ShareOnFacebook: return 2;
        case ShareType::DefaultShare: break;
    }
    return 3;
}

void ShareController::SharePhoto(int target) { StartCoroutine(ShareRoutine(target)); }

engine::Routine ShareController::ShareRoutine(int target) {
    // Empty until a first capture has succeeded, for example when a press comes before the end of
    // the opening frame.
    if (!tex) {
        engine::Log::Warn("nothing to share: the screen was not captured");
        co_return;
    }
    // A fresh copy every time, so a second share does not carry the watermark twice.
    tempTex = CopyOf(*tex);
    std::filesystem::path temp, shared;
    try {
        temp = GenerateShareImagePath();
        shared = engine::DataFolder::File("Photo.png");
    } catch (const std::exception& ex) {
        engine::Log::Error("no data folder for the shared picture: {}", ex.what());
        co_return;
    }
    // This file holds the capture without the watermark; the blend below changes only the copy in
    // memory, which then goes to Photo.png. A failure of either write ends the share before the
    // bridge is called.
    if (!WritePng(temp, *tempTex)) co_return;
    DecorationArt::Decode(watermarkTex.get());
    // The mark is fitted to the capture's real width, which changes with the window. When there is
    // none to blend, the picture is shared without it.
    if (const auto mark = WatermarkForBand(watermarkTex, tempTex->width())) AddWatermark(*tempTex, *mark);
    if (!WritePng(shared, *tempTex)) co_return;
    co_await engine::WaitForSeconds(kShareDelay);
    // Looked up after the wait, so no bridge pointer is held while the coroutine is suspended.
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!bridge) {
        engine::Log::Info("no platform bridge to share {}", shared.string());
        co_return;
    }
    const std::string path = shared.string();
    switch (target) {
        case 0: bridge->SharePhotoOnInstagram(path); break;
        case 1: bridge->SharePhotoOnTwitter(path); break;
        case 2: bridge->SharePhotoOnFacebook(path); break;
        default: bridge->SharePhotoDefault(path); break;
    }
    // Reached only after a path was handed to the bridge; the early exits above log no share
    // event.
    LogShared();
}

// Reports the share under the category and photo last chosen: a category named "Animals" and photo
// 12 give "Animals12_shared".
void ShareController::LogShared() const {
    const int code = MyWorksChooseActionDialog::currentCategory;
    // These categories are left out of the event. Ruling out negative codes here also makes the
    // unsigned cast in the bounds test below valid.
    if (code == CategoryCode::CUSTOM_PHOTOS || code == CategoryCode::BONUS_CONTENT || code == CategoryCode::SPECIAL_EVENT || code < 0)
        return;
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    CommunicationController* bridge = CommunicationController::communicationController;
    if (!gallery || !bridge || static_cast<std::size_t>(code) >= gallery->categoryNames.size()) return;
    bridge->LogEventToAnalytics(gallery->categoryNames[static_cast<std::size_t>(code)] +
                                std::to_string(MyWorksChooseActionDialog::currentPhoto) + "_shared");
}

engine::Texture2D& ShareController::AddWatermark(engine::Texture2D& background, const engine::Texture2D& watermark) {
    AddWatermarkInPlace(background, watermark);
    return background;
}

// The name is fixed, so each share overwrites the previous file. The data folder lookup may throw,
// which ShareRoutine catches.
std::filesystem::path ShareController::GenerateShareImagePath() { return engine::DataFolder::File("share_temp_image.png"); }

void ShareController::CopyToClipboard() {
    if (CommunicationController* bridge = CommunicationController::communicationController) bridge->CopyToClipboard(TagForShare());
    ShowNode(copiedObj, true);
    // Restarts the countdown: with a second press at 1.5 seconds, the notice goes at 3.5 rather
    // than at 2.
    if (copiedHide_) StopCoroutine(copiedHide_);
    copiedHide_ = StartCoroutine(HideCopiedLater());
}

engine::Routine ShareController::HideCopiedLater() {
    co_await engine::WaitForSeconds(kCopiedSeconds);
    ShowNode(copiedObj, false);
    // Cleared so that the next copy does not try to stop a routine that has already ended.
    copiedHide_ = {};
}

// The decoration must be set after the screen is hidden, because OnDisable hides both board nodes
// and empties the frame's sprite. Only what was showing at opening comes back, chosen by the
// current index passed as text.
void ShareController::ReturnToBoard() {
    const bool background = boardBackgroundShown_, frame = boardFrameShown_;
    ActivateScreen(false);  // which takes the decoration off the board
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView; v && background)
        v->SetBackground(std::to_string(bgIndex));
    if (ChoosingFrameView* v = ChoosingFrameView::choosingFrameView; v && frame) v->SetFrame(std::to_string(frameIndex));
}

// Leaves the board for the categories, so unlike ReturnToBoard it keeps the decoration hidden and
// closes the backgrounds list too.
void ShareController::Done() {
    ActivateScreen(false);
    tempTex.reset();
    if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) ShowNode(v->backgroundsView, false);
    ShowNode(BoardBackground(), false);
    ShowNode(BoardFrame(), false);
    if (ScreenControler* screens = ScreenControler::screenController) screens->ActivateCategoriesScreen();
    // These flags are static and outlive the screen, so they are reset here for the next picture.
    ChoosingBackgroundView::backgroundsbackClicked = false;
    ChoosingFilterView::filerClicked = false;
    MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
}

// The list is decoded before one of its textures is put on the image.
void ShareController::SetBackground() {
    DecorationArt::Decode(backgroundTextures);
    ShowImage(backgroundRawImage, true, At(backgroundTextures, bgIndex), true);
}

// An index of -1 means no frame: At gives null and the image is hidden.
void ShareController::SetFrame() {
    DecorationArt::Decode(frameTextures);
    ShowImage(frameRawImage, frameIndex >= 0, At(frameTextures, frameIndex), true);
}

}  // namespace app
