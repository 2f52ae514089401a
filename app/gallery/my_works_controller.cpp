#include "app/gallery/my_works_controller.hpp"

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

}  // namespace app
