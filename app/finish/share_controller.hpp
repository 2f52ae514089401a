#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/core/node.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

namespace app {

// The share screen: captures the picture's band of the screen, blends in the watermark and hands
// the image to an app or the share sheet. Opened over the finished board (which keeps its
// decoration) or from My Works (which draws the picture from its record). The behaviour sits on
// the screen's node. One instance, in `shareController`.
class ShareController : public engine::BehaviourT<ShareController>, public engine::InstanceSlot<ShareController> {
public:
    static constexpr engine::Instance<ShareController> shareController{};

    enum class ShareType { ShareOnFacebook = 0, ShareOnTwitter = 1, ShareOnInstagram = 2, DefaultShare = 3 };
    struct ShareOffer {
        ShareType offerType = ShareType::DefaultShare;
        engine::Node* OfferButton = nullptr;
    };

    // The current background and frame positions, set by the customization lists (-1 = none).
    static inline int bgIndex = -1;
    static inline int frameIndex = -1;

    // The record being shared.
    std::shared_ptr<PixelArtPhotoHolder> holder;
    // The screen that is shown and hidden; the controller's own node when not set.
    engine::Node* screen = nullptr;
    // Scene-configured.
    engine::Node* pictureCard = nullptr;  // the band's own card, shown for a share from My Works
    engine::RawImage* image = nullptr;
    engine::RawImage* backgroundRawImage = nullptr;
    engine::RawImage* frameRawImage = nullptr;
    engine::Text* hashTagText = nullptr;
    engine::Node* rectT = nullptr;  // the capture anchor
    engine::Node* copiedObj = nullptr;
    engine::Node* copyButton = nullptr;
    engine::Node* doneButton = nullptr;
    std::vector<ShareOffer> shareOffersClass;
    std::shared_ptr<engine::Texture2D> watermarkTex;
    std::vector<std::shared_ptr<engine::Texture2D>> backgroundTextures;
    std::vector<std::shared_ptr<engine::Texture2D>> frameTextures;

    // The screen's size in pixels at the last capture.
    int width = 0;
    int height = 0;
    // The last capture, and the image being shared (or drawn from a record).
    std::shared_ptr<engine::Texture2D> tex;
    std::shared_ptr<engine::Texture2D> tempTex;

    ShareController() = default;
    ShareController(const ShareController& other)
        : engine::BehaviourT<ShareController>(other), engine::InstanceSlot<ShareController>(other), holder(other.holder),
          screen(other.screen), pictureCard(other.pictureCard), image(other.image), backgroundRawImage(other.backgroundRawImage),
          frameRawImage(other.frameRawImage), hashTagText(other.hashTagText), rectT(other.rectT), copiedObj(other.copiedObj),
          copyButton(other.copyButton), doneButton(other.doneButton), shareOffersClass(other.shareOffersClass),
          watermarkTex(other.watermarkTex), backgroundTextures(other.backgroundTextures), frameTextures(other.frameTextures) {}

    void SetHolder(std::shared_ptr<PixelArtPhotoHolder> record) { holder = std::move(record); }
    // Shows or hides the screen. The header shows either way; the footer hides while the screen
    // shows and comes back when it goes.
    void ActivateScreen(bool show);
    engine::Node* ScreenNode() const { return screen ? screen : node(); }

    // target: 0 Instagram, 1 Twitter, 2 Facebook, 3 the share sheet.
    void SharePhoto(int target);
    // The target an offer of this type shares to.
    static int TargetOf(ShareType type);
    void CopyToClipboard();
    void Done();
    // Back from the screen over the board: it hides, and the board keeps the background and
    // frame it showed when the screen came.
    void ReturnToBoard();
    void SetBackground();
    void SetFrame();
    void SetUpShareOffers();
    // The image blended in place; returns it.
    static engine::Texture2D& AddWatermark(engine::Texture2D& background, const engine::Texture2D& watermark);
    static std::filesystem::path GenerateShareImagePath();
    // The record drawn into the picture image, one pixel per cell: empty cells transparent,
    // uncolored ones gray.
    void CreatePhoto();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine TakeScreenShot();
    engine::Routine ShareRoutine(int target);
    engine::Routine HideCopiedLater();
    void LogShared() const;

    bool bound_ = false;
    bool boardBackgroundShown_ = false;
    bool boardFrameShown_ = false;
    float pictureSide_ = 0;  // the card picture's side as drawn
    engine::RoutineHandle copiedHide_{};
};

}  // namespace app
