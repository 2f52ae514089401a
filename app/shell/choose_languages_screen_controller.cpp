/*
 * Builds the language chooser and reacts to its buttons. Awake finds the parts and, when the scene
 * gives no language buttons, makes them from the template; Start then fills button i from entry i
 * of the language list and attaches its click handler. A click either returns to the settings
 * dialog or passes the language's member name to Language::SetNewLanguage. Both steps ask the XML
 * parser controller for the list and have a fallback for when there is none.
 */
#include "app/shell/choose_languages_screen_controller.hpp"

#include "app/shell/dialog_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/image.hpp"

namespace app {

// Copies only the bases. The part pointers start null and the button list empty, so Awake looks
// the parts up under the copy's own node instead of reusing the source's.
ChooseLanguagesScreenController::ChooseLanguagesScreenController(const ChooseLanguagesScreenController& other)
    : engine::BehaviourT<ChooseLanguagesScreenController>(other), engine::InstanceSlot<ChooseLanguagesScreenController>(other) {}

void ChooseLanguagesScreenController::Awake() {
    engine::Node* self = node();
    if (!CloseBtn) CloseBtn = FindButton(self, "CloseBtn");
    if (!backgroundDimBtn) backgroundDimBtn = FindButton(self, "backgroundDimBtn");
    if (!AllLanguagesDialogWrap) AllLanguagesDialogWrap = FindNode(self, "AllLanguagesDialogWrap");
    // Buttons set by the scene are kept as they are; without a template or a parent the list stays
    // empty and Start has nothing to fill.
    if (languagesButtons.empty() && languageButtonTemplate && languageButtonsParent) {
        std::size_t count = XmlParserController::xmlParserController
                                ? XmlParserController::xmlParserController->languageLocalizedLabelAndFlagMapper.size()
                                : static_cast<std::size_t>(Language::kLanguageCount);
        for (std::size_t i = 0; i < count; ++i) {
            engine::Node* b = engine::Node::Instantiate(*languageButtonTemplate, languageButtonsParent);
            b->SetActive(true);
            languagesButtons.push_back(b);
        }
    }
}

void ChooseLanguagesScreenController::Start() {
    BindClick(CloseBtn, [this] { ExitClicked(); });
    BindClick(backgroundDimBtn, [this] { ExitClicked(); });
    // Hidden while the buttons are filled in and shown again at the end, so a half-filled list is
    // not left on view.
    ShowNode(AllLanguagesDialogWrap, false);
    const auto list = XmlParserController::xmlParserController
                          ? XmlParserController::xmlParserController->languageLocalizedLabelAndFlagMapper
                          : XmlParserController::DefaultLanguageList();
    // Stops at the shorter of the two: with 12 buttons and 10 entries, buttons 10 and 11 keep
    // their look and get no handler.
    for (std::size_t i = 0; i < languagesButtons.size() && i < list.size(); ++i) {
        engine::Node* b = languagesButtons[i];
        if (!b) continue;
        const auto& entry = list[i];
        if (auto* image = FindComponentNamed<engine::Image>(b, "image"); image && entry.LanguageIcon) image->sprite = entry.LanguageIcon;
        if (engine::Text* label = FindText(b, "language_localized_name"))
            label->text = entry.LanguageID == Language::languagesEnum::ARABIC ? XmlParserController::FixArabic(entry.LocalizedName)
                                                                             : entry.LocalizedName;
        // The node's name doubles as the language key: it is compared with SELECTED_LANGUAGE here
        // and is what the click handler hands on.
        b->name = std::string(Language::MemberName(entry.LanguageID));
        const bool current = b->name == Language::SELECTED_LANGUAGE;
        ShowNode(FindNode(b, "LangActiveState"), current);
        if (auto* button = b->GetComponent<engine::Button>()) {
            // Choosing the language in force changes nothing: back to the settings.
            if (current)
                button->onClick.AddListener([this] { ExitClicked(); });
            else
                button->onClick.AddListener([this, language = b->name] { LanguageBtnClicked(language); });
        }
    }
    ShowNode(AllLanguagesDialogWrap, true);
}

void ChooseLanguagesScreenController::Activate(bool show) {
    if (node()) node()->SetActive(show);
}

void ChooseLanguagesScreenController::ExitClicked() {
    PlayClick();
    if (DialogController* d = DialogController::dialogController) {
        // Closing comes first because it also turns the dialog layer off; ActivateDialog turns the
        // layer on again. In the reverse order the settings dialog would be hidden at once.
        d->DeactivateAllDialogs();
        d->ActivateDialog(DialogController::DialogMode::SettingsDialog);
    }
}

void ChooseLanguagesScreenController::LanguageBtnClicked(const std::string& language) {
    PlayClick();
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
    // Kept last, since it rebuilds the app: nothing after it touches this controller.
    Language::SetNewLanguage(language);
}

}  // namespace app
