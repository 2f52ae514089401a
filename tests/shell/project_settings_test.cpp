/*
 * Checks how the settings component feeds its colours to the tint controllers, shows or hides the
 * coloring test button, and starts with consistent defaults. The scene tests build small node
 * trees on a headless runner, creating a node inactive when its components must be complete before
 * they wake. The controllers find the settings through the static
 * ProjectSettings::projectSettings, which returns to null after the settings node is destroyed and
 * a frame has run.
 */
#include <gtest/gtest.h>

#include "app/shell/project_settings.hpp"
#include "app/shell/theme_color_controller.hpp"
#include "app/shell/theme_divider_color_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "platform/headless/headless_runner.hpp"

namespace app {
namespace {

class ProjectSettingsTest : public ::testing::Test {
protected:
    platform::HeadlessRunner runner;
};

TEST_F(ProjectSettingsTest, ThemeControllersTintTheirImageWhenTheViewWakes) {
    auto* settings = engine::Node::Create("Settings")->AddComponent<ProjectSettings>();
    settings->themeColor = {0.1f, 0.2f, 0.3f, 1.0f};
    settings->dividerColor = {0.7f, 0.7f, 0.7f, 0.5f};

    engine::Node* header = engine::Node::Create("Header");
    // Keeping the node inactive stops the controller from waking as it is added, so the image can
    // be seen still white before activation.
    header->SetActive(false);
    auto* headerImage = header->AddComponent<engine::Image>();
    header->AddComponent<ThemeColorController>();
    engine::Node* divider = engine::Node::Create("Divider");
    divider->SetActive(false);
    auto* dividerImage = divider->AddComponent<engine::Image>();
    divider->AddComponent<ThemeDividerColorController>();
    engine::Node* bare = engine::Node::Create("NoImage");
    bare->AddComponent<ThemeColorController>();  // nothing to tint: quietly nothing

    EXPECT_EQ(headerImage->color, engine::Color::white()) << "nothing before the view wakes";
    header->SetActive(true);
    divider->SetActive(true);
    EXPECT_EQ(headerImage->color, settings->themeColor);
    EXPECT_EQ(dividerImage->color, settings->dividerColor);

    // A frame runs after Destroy before the pointer is checked. A controller waking with no
    // settings at all must then leave its image at the default white.
    engine::Node::Destroy(settings->node());
    runner.RunFrames(1);
    ASSERT_EQ(ProjectSettings::projectSettings, nullptr);
    auto* later = engine::Node::Create("Later")->AddComponent<engine::Image>();
    later->node()->AddComponent<ThemeColorController>();
    EXPECT_EQ(later->color, engine::Color::white());
}

TEST_F(ProjectSettingsTest, TheColoringTestAidShowsItsButtonOnlyInTestMode) {
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        auto* button = engine::Node::Create("FinishColoring")->AddComponent<engine::Button>();
        // The first pass's nodes are not destroyed, so names repeat in the second; the checks use
        // held pointers, not name lookups.
        engine::Node* node = engine::Node::Create("ProjectSettings");
        node->SetActive(false);
        auto* settings = node->AddComponent<ProjectSettings>();
        settings->isTestModeForColoring = testMode;
        settings->FinishColoring = button;
        node->SetActive(true);
        runner.RunFrames(1);
        EXPECT_EQ(button->node()->activeSelf(), testMode);
        EXPECT_EQ(button->onClick.listenerCount(), testMode ? 1u : 0u);
        button->onClick.Invoke();  // no board: nothing happens
    }
}

TEST(ProjectSettingsDefaults, EveryCategoryHasAPictureCount) {
    ProjectSettings settings;
    // The count and the vector are separate fields, so adding a category means changing both.
    EXPECT_EQ(settings.numberOfPhotosInCategories.size(), static_cast<std::size_t>(settings.numberOfCategories));
    EXPECT_EQ(settings.TagForShare, "#Quillamon");
    EXPECT_FALSE(settings.isTestModeForColoring);
}

}  // namespace
}  // namespace app
