/*
 * Copies the divider colour from the project settings into the node's image once, on waking;
 * without either, nothing changes.
 */
#include "app/shell/theme_divider_color_controller.hpp"

#include "app/shell/project_settings.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"

namespace app {

void ThemeDividerColorController::Awake() {
    engine::Image* image = GetComponent<engine::Image>();
    if (image && ProjectSettings::projectSettings) image->color = ProjectSettings::projectSettings->dividerColor;
}

}  // namespace app
