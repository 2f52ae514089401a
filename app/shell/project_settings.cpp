/*
 * Copies the project's settings and, at start, shows or hides the button that colours the whole
 * picture, depending on the test mode.
 */
#include "app/shell/project_settings.hpp"

#include "app/board/pixel_art.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"

namespace app {

// The fields are listed by hand, so a new setting has to be added here or copies will not carry it
// over.
ProjectSettings::ProjectSettings(const ProjectSettings& other)
    : engine::BehaviourT<ProjectSettings>(other), engine::InstanceSlot<ProjectSettings>(other),
      themeColor(other.themeColor),
      InactiveCategoryTitleColor(other.InactiveCategoryTitleColor),
      dividerColor(other.dividerColor),
      isTestModeForColoring(other.isTestModeForColoring),
      FinishColoring(other.FinishColoring),
      TagForShare(other.TagForShare),
      numberOfCategories(other.numberOfCategories),
      numberOfPhotosInCategories(other.numberOfPhotosInCategories),
      isSingleCategoryApp(other.isSingleCategoryApp) {}

void ProjectSettings::Start() {
    if (!FinishColoring) return;
    FinishColoring->node()->SetActive(isTestModeForColoring);
    if (!isTestModeForColoring) return;
    // The board is looked up at each click, so it need not exist yet when Start runs.
    FinishColoring->onClick.AddListener([] {
        if (PixelArt::pixelArt) PixelArt::pixelArt->ColorAllFields();
    });
}

}  // namespace app
