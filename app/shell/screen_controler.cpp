#include "app/shell/screen_controler.hpp"

#include "app/board/pixel_coloring_screen_controller.hpp"
#include "app/gallery/categories_screen_controller.hpp"

namespace app {

void ScreenControler::DeactivateAllScreens() {
    if (CategoriesScreenController* gallery = CategoriesScreenController::categoriesScreenController) gallery->ActivateScreen(false);
    if (PixelColoringScreenController* board = PixelColoringScreenController::pixelColoringScreenController)
        board->ActivateScreen(false);
}

void ScreenControler::ActivateCategoriesScreen() {
    DeactivateAllScreens();
    if (CategoriesScreenController* gallery = CategoriesScreenController::categoriesScreenController) gallery->ActivateScreen(true);
}

}  // namespace app
