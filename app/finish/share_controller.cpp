#include "app/finish/share_controller.hpp"

#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"

namespace app {

namespace {
constexpr int kTitleShare = 24;
constexpr int kTitleApp = 0;
}  // namespace

void ShareController::ActivateScreen(bool show) {
    if (engine::Node* n = ScreenNode()) n->SetActive(show);
    if (FooterController::footerController) FooterController::footerController->ActivateFooter(!show);
    if (HeaderController* header = HeaderController::headerController) {
        header->SetTitle(show ? kTitleShare : kTitleApp);
        header->ActivateHeader(true);
    }
}

}  // namespace app
