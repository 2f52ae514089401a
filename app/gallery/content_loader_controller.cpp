/*
 * Fills the gallery in the background once its first tiles are up. A single call starts one
 * coroutine per category, plus one for an active special event, and each builds one tile and then
 * gives up the frame. The coroutines share only `running_`, raised before each start and lowered
 * at each end, from which finished() tells that all lists are done. After each wait they fetch the
 * gallery from its slot again, and they end quietly if it is gone.
 */
#include "app/gallery/content_loader_controller.hpp"

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/constants.hpp"
#include "app/gallery/order_change_settings_so.hpp"
#include "app/gallery/special_category_controller.hpp"

namespace app {

void ContentLoaderController::Start() {
    if (loadOnStart) LoadRestOfContentAfterEntryInApp();
}

void ContentLoaderController::LoadRestOfContentAfterEntryInApp() {
    if (started_) return;
    started_ = true;
    AllCategoriesController* gallery = AllCategoriesController::allCategoriesController;
    if (!gallery) return;
    if (Constants::specialEventActive) {
        // Raised before the start, so the decrement at the routine's end can't come first.
        ++running_;
        StartCoroutine(SpecialRoutine());
    }
    const int categories = gallery->isSingleCategoryApp ? 1 : gallery->numberOfCategoriesToShow;
    for (int i = 0; i < categories; ++i) {
        ++running_;
        StartCoroutine(CategoryRoutine(i));
    }
}

engine::Routine ContentLoaderController::CategoryRoutine(int i) {
    co_await engine::WaitForSeconds(0.1);
    // The list and the order are read afresh for every picture: an order that arrives while
    // this runs applies to the rest. Pictures already built are skipped, and a last pass over
    // every position builds any that an order change moved behind the positions walked.
    auto size = [i]() -> int {
        // With the gallery gone the size reads as 0, which ends both loops below at their next
        // test.
        AllCategoriesController* g = AllCategoriesController::allCategoriesController;
        if (!g || i < 0 || static_cast<std::size_t>(i) >= g->multiHolder.size()) return 0;
        return static_cast<int>(g->multiHolder[static_cast<std::size_t>(i)].newHolder.size());
    };
    auto build = [i, size](int j) -> bool {
        AllCategoriesController* g = AllCategoriesController::allCategoriesController;
        if (!g || j < 0 || j >= size() || g->IsGenerated(i, j)) return false;
        const auto& record = g->multiHolder[static_cast<std::size_t>(i)].newHolder[static_cast<std::size_t>(j)];
        if (!record) return false;
        g->GeneratePhoto(record, i, j);
        return true;
    };
    // `p` is a position on screen and `j` the picture shown there. With 4 built on entry the walk
    // starts at position 4, and if the order puts picture 7 there, picture 7 is built. A frame is
    // given up only after a real build, so skipped pictures cost no time.
    for (int p = numberOfImagesToLoaadOnEntry; p < size(); ++p) {
        const int j = orderChangeSettings ? orderChangeSettings->GetIndex(i, p) : p;
        if (build(j)) co_await engine::WaitForEndOfFrame();
    }
    for (int p = 0; p < size(); ++p)
        if (build(orderChangeSettings ? orderChangeSettings->GetIndex(i, p) : p)) co_await engine::WaitForEndOfFrame();
    --running_;
}

engine::Routine ContentLoaderController::SpecialRoutine() {
    co_await engine::WaitForSeconds(0.1);
    for (int k = numberOfImagesToLoaadOnEntry;; ++k) {
        AllCategoriesController* g = AllCategoriesController::allCategoriesController;
        SpecialCategoryController* special = SpecialCategoryController::instance;
        if (!g || !special || static_cast<std::size_t>(k) >= g->specialEventPhotosHolder.newHolder.size()) break;
        // The event's pictures are built in list order, without the order settings. Nothing here
        // checks for tiles already built, so `k` has to start after those of the first build.
        special->GeneratePhotoSpecialEvent(g->specialEventPhotosHolder.newHolder[static_cast<std::size_t>(k)], k);
        co_await engine::WaitForEndOfFrame();
    }
    --running_;
}

}  // namespace app
