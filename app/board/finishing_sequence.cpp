/*
 * Plays out the end of a picture. Run does the lasting work first, saving the picture and the
 * count, then sets up the camera and starts three coroutines on the host: fireworks, a delayed
 * continue button and a wave over the cells. Continue later clears the celebration away, restarts
 * the background loop and opens the finished-picture actions. The coroutines go on after Run
 * returns and use this object and the references given to it, so the sequence, the cells and the
 * generation counter must outlive them.
 */
#include "app/board/finishing_sequence.hpp"

#include <string>

#include "app/board/board_cells.hpp"
#include "app/board/coloring_controll.hpp"
#include "app/board/one_field.hpp"
#include "app/board/palette_entry.hpp"
#include "app/data/settings_keys.hpp"
#include "app/finish/finished_photo_choose_action_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/communication_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

void Play(SoundController::SOUND_IDS id) {
    if (SoundController::soundsController) SoundController::soundsController->PlaySound(id);
}

void Show(engine::Node* n, bool show) {
    if (n) n->SetActive(show);
}

}  // namespace

// The count is worked out before anything is stored: with 4 in the settings a new finish gives 5,
// while showing a finished picture again leaves it at 4. An exception from save() leaves this
// method before the new count is stored.
void FinishingSequence::Run(engine::Behaviour& host, bool newFinish, const std::function<void()>& save, BoardCells& cells,
                            const int& generation) {
    p_.finishedCount = engine::SettingsStore::GetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, 0) + (newFinish ? 1 : 0);
    // Only the finish that made this the first finished picture asks for a review at continue;
    // showing it again, or any later finish, does not.
    askReviewAtContinue_ = newFinish && p_.finishedCount == 1;
    if (newFinish) {
        // The picture is on disk before the count that says it was finished.
        save();
        engine::SettingsStore::SetInt(SettingsKeys::NUMBER_OF_FINISHED_PHOTOS, p_.finishedCount);
        // A failed write of the count is only logged, so the player still gets the rest of the
        // sequence.
        try {
            engine::SettingsStore::Save();
        } catch (const engine::StorageError& e) {
            engine::Log::Error("saving the finished-pictures count failed: {}", e.what());
        }
    }
    if (ColoringControll* camera = ColoringControll::coloringControll) {
        camera->FadeZoomAndPanWhenFinished();
        camera->SetPanCameraOrtographicSizeForShare(ColoringControll::kShareSize);
    }
    // A picture opened from My Works gets its header back at once and skips the events, fireworks,
    // continue button and wave.
    if (MyWorksChooseActionDialog::addTextureFromMyWorksClicked) {
        if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
    } else {
        // The bridge is left null for a repeated showing, so this one test covers both "no bridge"
        // and "not a new finish".
        if (CommunicationController* bridge = newFinish ? CommunicationController::communicationController.get() : nullptr) {
            // The two arrays are matched by index. A count of 10 logs
            // "ten_coloring_pages_complited"; a count of 7 matches nothing and only the event of
            // the picture itself is sent.
            for (std::size_t i = 0; i < kMilestones.size(); ++i)
                if (kMilestones[i] == p_.finishedCount)
                    bridge->LogEventToAnalytics(std::string(kMilestoneWords[i]) + "_coloring_pages_complited");
            const std::string photo = AllCategoriesController::allCategoriesController
                                          ? AllCategoriesController::allCategoriesController->nameOfCurrentPhoto
                                          : std::string();
            bridge->LogEventToAnalytics(photo + "_completed");
        }
        // The background loop stays off during the celebration; Continue starts it again.
        if (SoundController::soundsController)
            SoundController::soundsController->StopSound(SoundController::SOUND_IDS::BACKGROUND_LOOP);
        host.StartCoroutine(Fireworks());
        host.StartCoroutine(ShowContinueLater());
        host.StartCoroutine(Wave(cells, generation));
    }
    Show(p_.tools, false);
    Show(p_.paletteArea, false);
    // Cleared last because the branch above reads it; it holds for a single run, and the next
    // finish takes the full path unless it is set again.
    MyWorksChooseActionDialog::addTextureFromMyWorksClicked = false;
}

// The wait sits outside the null test, so an empty slot still takes its 0.2 s and the later
// fireworks keep their timing: the third starts about 0.4 s after the first. The node is made
// active before its effect is played.
engine::Routine FinishingSequence::Fireworks() {
    for (std::size_t i = 0; i < p_.fireworks.size(); ++i) {
        if (engine::Node* f = p_.fireworks[i]) {
            f->SetActive(true);
            if (f->childCount() > 0) f->GetChild(0)->SetActive(true);
            PaletteEntry::PlayEffect(f);
            Play(SoundController::SOUND_IDS::FIREWORKS);
        }
        co_await engine::WaitForSeconds(kFireworkInterval);
    }
}

// The flag is raised together with the button, and Continue lowers both together.
engine::Routine FinishingSequence::ShowContinueLater() {
    co_await engine::WaitForSeconds(kContinueDelay);
    Show(p_.continueButton, true);
    p_.continueShown = true;
}

// `generation` is a reference to the live counter and `mine` a copy from the start, so the two
// differ as soon as another board takes over. A picture 64 cells wide takes 64 frames.
engine::Routine FinishingSequence::Wave(BoardCells& cells, const int& generation) {
    // Column by column, one a frame; it ends when the board it ran on is left.
    const int mine = generation;
    const BoardProgress& p = cells.progress;
    const int w = p.width(), h = p.height();
    for (int x = 0; x < w; ++x) {
        // Tested again after each wait and before the column is touched, because width and height
        // were read from the board the wave started on.
        if (generation != mine) co_return;
        for (int y = 0; y < h; ++y) {
            // Each column gets its own end time, two seconds after its own shrinking, so the
            // columns recover in the same order in which they shrank.
            const std::size_t i = p.Index(x, y);
            if (!p.IsEmpty(i)) cells.Shrink(i, OneField::kAnimateScale, engine::Time::time + OneField::kAnimateSeconds);
        }
        co_await engine::NextFrame();
    }
}

void FinishingSequence::Continue() {
    if (HeaderController::headerController) HeaderController::headerController->ActivateHeader(true);
    Show(p_.progressHolder, false);
    Show(p_.continueButton, false);
    p_.continueShown = false;
    for (engine::Node* f : p_.fireworks) Show(f, false);
    Play(SoundController::SOUND_IDS::BACKGROUND_LOOP);
    if (FinishedPhotoChooseActionController::finishedPhotoChooseActionController)
        FinishedPhotoChooseActionController::finishedPhotoChooseActionController->Activate(true);
    // The flag is copied and cleared before the request, so one finish leads to at most one
    // request even if Continue is called again.
    const bool askReview = askReviewAtContinue_;
    askReviewAtContinue_ = false;
    if (askReview && CommunicationController::communicationController)
        CommunicationController::communicationController->AskUserForReview();
}

// Null entries are passed over inside Show.
void FinishingSequence::Reset() {
    for (engine::Node* f : p_.fireworks) Show(f, false);
}

}  // namespace app
