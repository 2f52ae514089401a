/*
 * Shows or hides the gallery's node and asks for the header and footer at start; a bar whose
 * controller does not exist is skipped, so neither has to be created first.
 */
#include "app/gallery/categories_screen_controller.hpp"

#include "app/shell/footer_controller.hpp"
#include "app/shell/header_controller.hpp"
#include "engine/core/node.hpp"

namespace app {

void CategoriesScreenController::ActivateScreen(bool show) {
    if (engine::Node* n = screen ? screen : node()) n->SetActive(show);
    if (FooterController* footer = FooterController::footerController) footer->ActivateFooter(true);
}

void CategoriesScreenController::Start() {
    if (HeaderController* header = HeaderController::headerController) header->ActivateHeader(true);
    if (FooterController* footer = FooterController::footerController) footer->ActivateFooter(true);
}

}  // namespace app
