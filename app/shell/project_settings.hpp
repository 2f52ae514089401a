#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Button;
}

namespace app {

// Build-wide settings and theme colours that other controllers read.
class ProjectSettings : public engine::BehaviourT<ProjectSettings>, public engine::InstanceSlot<ProjectSettings> {
public:
    static constexpr engine::Instance<ProjectSettings> projectSettings{};

    engine::Color themeColor{0.42f, 0.36f, 0.90f, 1.0f};
    engine::Color InactiveCategoryTitleColor{0.56f, 0.56f, 0.62f, 1.0f};
    engine::Color dividerColor{0.88f, 0.88f, 0.92f, 1.0f};

    // Test aid: a button that colors the whole board at once, shown only in test builds.
    bool isTestModeForColoring = false;
    engine::Button* FinishColoring = nullptr;

    // Shown and copied on the share screen.
    std::string TagForShare = "#Quillamon";

    int numberOfCategories = 10;
    // The picture count shown after each category's title.
    std::vector<int> numberOfPhotosInCategories = {93, 49, 61, 56, 157, 61, 66, 63, 84, 28};
    bool isSingleCategoryApp = false;

    ProjectSettings() = default;
    ProjectSettings(const ProjectSettings& other);

protected:
    void Start() override;
};

}  // namespace app
