/*
 * Deactivates the language chooser through its shared instance when the inherited timing calls
 * Finished; without an instance it does nothing.
 */
#include "app/shell/choose_languages_anim_script.hpp"

#include "app/shell/choose_languages_screen_controller.hpp"

namespace app {

void ChooseLanguagesAnimScript::Finished() {
    if (ChooseLanguagesScreenController::chooseLanguagesScreenController)
        ChooseLanguagesScreenController::chooseLanguagesScreenController->Activate(false);
}

}  // namespace app
