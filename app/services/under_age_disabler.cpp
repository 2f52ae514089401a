/*
 * Checks the user's age status at each enable and deactivates its own node when under age.
 */
#include "app/services/under_age_disabler.hpp"

#include "app/services/gdpr_controller.hpp"
#include "engine/core/node.hpp"

namespace app {

void UnderAgeDisabler::OnEnable() {
    if (GDPRController::IsUserUnderAge() && node()) node()->SetActive(false);
}

}  // namespace app
