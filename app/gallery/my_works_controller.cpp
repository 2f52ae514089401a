#include "app/gallery/my_works_controller.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/data/settings_keys.hpp"
#include "app/data/time_string.hpp"
#include "engine/io/settings_store.hpp"

#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "engine/core/node.hpp"

namespace app {

namespace {
constexpr int kTitleMyWorks = 13;
constexpr int kTitleApp = 0;
constexpr int kFooterMyWorks = 1;
}  // namespace

engine::Node* MyWorksController::ScreenNode() const { return screen ? screen : node(); }

void MyWorksController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (FooterController* footer = FooterController::footerController) {
        footer->ActivateFooter(true);
        if (show) footer->SetActiveState(kFooterMyWorks);
    }
    if (HeaderController* header = HeaderController::headerController) {
        header->ShowBackButton(true);
        header->SetTitle(show ? kTitleMyWorks : kTitleApp);
    }
}

std::int64_t MyWorksController::EditTimeOf(const engine::Node& tile, std::int64_t now) {
    return TimeString::Parse(engine::SettingsStore::GetString(SettingsKeys::TimeOfEdit(tile.name))).value_or(now);
}

void MyWorksController::SortChildrenByTimeStamp() {
    if (!workHolder) return;
    std::vector<std::pair<std::int64_t, engine::Node*>> tiles;
    const std::int64_t now = TimeString::NowValue();
    for (const auto& c : workHolder->children())
        if (!c->isPendingDestroy()) tiles.emplace_back(EditTimeOf(*c, now), c.get());
    if (workAll) workAll->SetActive(!tiles.empty());
    if (emptyAll) emptyAll->SetActive(tiles.empty());
    if (tiles.empty()) return;
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i].second->SetSiblingIndex(static_cast<int>(i));
}

}  // namespace app
