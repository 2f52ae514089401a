#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace app {

// The language chooser. One instance, in `chooseLanguagesScreenController`; its node is the
// chooser's view. Language button i belongs to entry i of the localization's language list.
class ChooseLanguagesScreenController : public engine::BehaviourT<ChooseLanguagesScreenController>,
                                        public engine::InstanceSlot<ChooseLanguagesScreenController> {
public:
    static constexpr engine::Instance<ChooseLanguagesScreenController> chooseLanguagesScreenController{};

    engine::Button* CloseBtn = nullptr;
    engine::Button* backgroundDimBtn = nullptr;
    // Each has parts "image", "language_localized_name" and "LangActiveState".
    std::vector<engine::Node*> languagesButtons;
    engine::Node* AllLanguagesDialogWrap = nullptr;
    // When the scene gives no buttons, one is made from this template per language, under the parent.
    engine::Node* languageButtonTemplate = nullptr;
    engine::Node* languageButtonsParent = nullptr;

    ChooseLanguagesScreenController() = default;
    ChooseLanguagesScreenController(const ChooseLanguagesScreenController& other);

    void Activate(bool show);
    // Back to the settings dialog without a choice.
    void ExitClicked();
    // `language` is a member name ("GERMAN"): stores it and rebuilds the app in it.
    void LanguageBtnClicked(const std::string& language);

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace app
