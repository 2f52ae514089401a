/*
 * Shows and hides the age screen by switching its node, and hands the confirmed age to
 * `acceptBtnAction` when one is set.
 */
#include "app/services/neutral_age_screen_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"

namespace app {

void NeutralAgeScreenController::ActivateScreen() {
    if (node()) node()->SetActive(true);
}

void NeutralAgeScreenController::DeactivateScreen() {
    if (node()) node()->SetActive(false);
}

void NeutralAgeScreenController::Confirmed(int age) {
    if (acceptBtnAction) acceptBtnAction(age);
}

}  // namespace app
