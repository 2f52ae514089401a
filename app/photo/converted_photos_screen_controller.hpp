#pragma once

#include <string>

#include "app/photo/wrong_input_flash.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace app {

// The results screen: the list's name, whether saving makes a new list file or overwrites one,
// save and back. The results themselves and the export live in MutualController.
class ConvertedPhotosScreenController : public engine::BehaviourT<ConvertedPhotosScreenController>,
                                        public engine::InstanceSlot<ConvertedPhotosScreenController> {
public:
    static constexpr engine::Instance<ConvertedPhotosScreenController> convertedPhotosScreenController{};

    // Filled in by the scene.
    engine::Image* panelImage0 = nullptr;  // behind the list-name field
    engine::Node* newFileGroup = nullptr;
    engine::Node* overwriteGroup = nullptr;
    engine::Text* statusText = nullptr;    // why an export failed

    int dropDownValue = 0;  // 0 a new list file, anything else overwrite

    void JSONNameChanged(const std::string& text);
    void DropDownChanged(int choice);
    // Keeps what the shown result slots' toggles say and exports. A missing name flashes the
    // name's panel; a refused name or a failed export stays here with the reason shown.
    void SaveButtonClicked();
    void BackButtonClicked();
    // A line over the results: why files were skipped, why an export failed.
    void ShowStatus(const std::string& text);
    bool IsFlashing(const engine::Image* panel) const { return flash_.IsFlashing(panel); }

private:
    WrongInputFlash flash_;
};

}  // namespace app
