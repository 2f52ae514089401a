// The three lists of the customization bar.
#include <algorithm>
#include <string>

#include "app/board/pixel_art.hpp"
#include "app/finish/board_decoration.hpp"
#include "app/finish/choosing_background_view.hpp"
#include "app/finish/choosing_filter_view.hpp"
#include "app/finish/choosing_frame_view.hpp"
#include "app/finish/custimize_controls.hpp"
#include "app/finish/decoration_art.hpp"
#include "app/finish/share_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

namespace {

// Accepts null, so a scene without the node needs no test at the call.
void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

}  // namespace

// ---- effects ------------------------------------------------------------------------------------

void ChoosingFilterView::InitializeEffects() {
    list_.parent = filterParent;
    list_.itemTemplate = itemTemplate;
    list_.scroll = scrolRect;
    // The list shows each effect over a few sample cells; the board gets the effect laid over its own.
    std::vector<std::shared_ptr<engine::Texture2D>> thumbs;
    DecorationArt::Decode(effTextures);
    // A missing tile still gets an entry, which keeps thumbnail k in step with effect k.
    for (const auto& tile : effTextures) thumbs.push_back(tile ? EffectThumbnail(*tile) : nullptr);
    list_.Build(thumbs, [](const std::string& name) {
        // Looks the view up at the time of the tap instead of capturing this, so a tap with no
        // view registered does nothing.
        if (ChoosingFilterView* v = ChoosingFilterView::choosingFilterView) v->SetEffect(name);
    });
}

void ChoosingFilterView::GoToEfects() {
    filerClicked = true;
    CustimizeControls::OpenList(filtersObject);
    list_.ScrollToStart();
}

void ChoosingFilterView::SetEffect(std::string_view name) {
    // Gives no value for an unknown name and a negative one for "-1". An unknown name returns
    // before the board, the material or the selection changes.
    const std::optional<int> k = DecorationList::ItemIndex(name, static_cast<int>(effTextures.size()));
    if (!k) {
        engine::Log::Warn("no effect named \"{}\"", std::string(name).substr(0, 40));
        return;
    }
    PixelArt* board = PixelArt::pixelArt;
    if (*k < 0) {
        if (board) board->EnableEffects(false);
        efectsEnabled = false;
    } else {
        // The overlays are switched on only when coming from none; going from one effect to
        // another just changes the shared material's texture.
        if (!efectsEnabled) {
            if (board) board->EnableEffects(true);
            efectsEnabled = true;
        }
        // Made for the board on show once per effect, so stepping through effects stays cheap.
        const void* key = board ? board->holder.get() : nullptr;
        const int w = board ? board->fieldMatrix.width() : 0, h = board ? board->fieldMatrix.height() : 0;
        // The cache belongs to one holder address and one board size, packed into a number: 32 by
        // 20 gives 3200020. The stored number starts at -1, while no board gives 0, so the first
        // call fills overlays_ even when the key is null like the initial overlaysFor_. Without
        // that, the index below would reach into an empty vector.
        if (key != overlaysFor_ || overlaysGeneration_ != w * 100000 + h) {
            overlays_.assign(effTextures.size(), nullptr);
            overlaysFor_ = key;
            overlaysGeneration_ = w * 100000 + h;
        }
        // A reference, so the overlay composed below is stored in the cache and found again the
        // next time this effect is chosen.
        auto& overlay = overlays_[static_cast<std::size_t>(*k)];
        if (!overlay && board && effTextures[static_cast<std::size_t>(*k)])
            overlay = ComposeEffect(*effTextures[static_cast<std::size_t>(*k)], board->cells().progress.numbers(), w, h);
        // With no board to compose for, the material gets the plain effect picture.
        if (effectsMat) effectsMat->SetMainTexture(overlay ? overlay : effTextures[static_cast<std::size_t>(*k)]);
    }
    list_.MarkSelected(name);
}

void ChoosingFilterView::NextEffect() {
    ++activeEffect;
    // With 3 effects the steps run -1, 0, 1, 2 and back to -1, where SetEffect takes the effect
    // off. With no effects each step lands on -1 again.
    if (activeEffect >= static_cast<int>(effTextures.size())) activeEffect = -1;
    SetEffect(std::to_string(activeEffect));
}

// ---- backgrounds --------------------------------------------------------------------------------

void ChoosingBackgroundView::InitializeBackgrounds() {
    list_.parent = backgroundParent;
    list_.itemTemplate = itemTemplate;
    list_.scroll = scrolRect;
    DecorationArt::Decode(backgroundTextures);
    // The textures serve as their own thumbnails, so the item's number is also the index
    // SetBackground uses.
    list_.Build(backgroundTextures, [](const std::string& name) {
        if (ChoosingBackgroundView* v = ChoosingBackgroundView::choosingBackgroundView) v->SetBackground(name);
    });
}

void ChoosingBackgroundView::GoToBackgrounds() {
    backgroundsbackClicked = true;
    CustimizeControls::OpenList(backgroundsView);
    list_.ScrollToStart();
}

void ChoosingBackgroundView::SetBackground(std::string_view name) {
    const std::optional<int> k = DecorationList::ItemIndex(name, static_cast<int>(backgroundTextures.size()));
    if (!k) {
        engine::Log::Warn("no background named \"{}\"", std::string(name).substr(0, 40));
        return;
    }
    // Static, so the choice is recorded even when no ShareController exists. It is set before the
    // call to share below, which is handed no index itself.
    ShareController::bgIndex = *k;
    Show(boardBackground, true);
    // The sign is tested before the cast, because -1 as a size_t would be a huge index.
    ShowBoardBackground(boardBackground, *k < 0 ? nullptr : backgroundTextures[static_cast<std::size_t>(*k)]);
    if (ShareController* share = ShareController::shareController) share->SetBackground();
    list_.MarkSelected(name);
}

// ---- frames -------------------------------------------------------------------------------------

void ChoosingFrameView::InitializeFrames() {
    list_.parent = frameParent;
    list_.itemTemplate = itemTemplate;
    list_.scroll = scrolRect;
    DecorationArt::Decode(frameTextures);
    list_.Build(frameTextures, [](const std::string& name) {
        if (ChoosingFrameView* v = ChoosingFrameView::choosingFrameView) v->SetFrame(name);
    });
}

void ChoosingFrameView::GoToFrames() {
    CustimizeControls::OpenList(frameView);
    list_.ScrollToStart();
}

void ChoosingFrameView::SetFrame(std::string_view name) {
    // The range is the current number of frames, so with 4 textures the last valid name is "3".
    const std::optional<int> k = DecorationList::ItemIndex(name, static_cast<int>(frameTextures.size()));
    if (!k) {
        engine::Log::Warn("no frame named \"{}\"", std::string(name).substr(0, 40));
        return;
    }
    ShareController::frameIndex = *k;
    Show(boardFrame, *k >= 0);
    ShowBoardFrame(boardFrame, *k < 0 ? nullptr : frameTextures[static_cast<std::size_t>(*k)]);
    if (ShareController* share = ShareController::shareController) share->SetFrame();
    // Reached only for an accepted name, so the marked item and the frame on the board change
    // together.
    list_.MarkSelected(name);
}

}  // namespace app
