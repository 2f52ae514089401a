/*
 * Shows and flips three stored on/off settings, and leads on to the language dialog and the
 * tutorial. The settings store decides what is shown: InitDialog reads it each time the dialog is
 * enabled, and a press goes through Toggle, which negates the stored value, has Apply put it in
 * force and then draws what Apply returns. KeyOf and Apply take the Switch enum as a plain number,
 * so all three depend on the same order.
 */
#include "app/shell/settings_dialog.hpp"

#include "app/data/settings_keys.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/shell_parts.hpp"
#include "app/shell/sound_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/core/node.hpp"
#include "engine/io/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace app {

namespace {

// The number is a Switch value: 0 vibration, 1 music, and 2 sounds, which falls to the default
// case both here and in Apply. Reordering the enum would make a button change another setting.
const char* KeyOf(int which) {
    switch (which) {
        case 0: return SettingsKeys::SETTINGS_VIBRATION_ENABLED;
        case 1: return SettingsKeys::SETTINGS_SOUND_ENABLED;
        default: return SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED;
    }
}

// Searches the language list for the entry whose id has this member name. The default list is used
// when no parser exists, and a language that is not in the list is shown by its member name.
std::string OwnName(const std::string& member) {
    const auto* parser = XmlParserController::xmlParserController.get();
    const auto list = parser ? parser->languageLocalizedLabelAndFlagMapper : XmlParserController::DefaultLanguageList();
    for (const auto& entry : list)
        if (Language::MemberName(entry.LanguageID) == member) return entry.LocalizedName;
    return member;
}

// Applies and stores a switch through the sound controller; what is in force afterwards.
bool Apply(int which, bool on) {
    // Vibration is switched by a static call and needs no instance. The two sound cases do need
    // one, and without it they break out to the plain store write below.
    SoundController* sounds = SoundController::soundsController;
    switch (which) {
        case 0:
            SoundController::EnableVibration(on);
            return SoundController::isVibartionEnabled;
        case 1:
            if (!sounds) break;
            sounds->EnableSound(on);
            return SoundController::isSoundEnabled;
        default:
            if (!sounds) break;
            sounds->EnableSoundsInGame(on);
            return SoundController::isSoundsInAppEnabled;
    }
    // Nothing plays sound in this run: the choice is only kept for the next one.
    engine::SettingsStore::SetInt(KeyOf(which), on ? 1 : 0);
    // Read back with the same test InitDialog uses, so the switch looks the same now and when the
    // dialog is next enabled.
    return SettingsKeys::IsOn(KeyOf(which));
}

}  // namespace

// Apart from the bases, only the three flags are carried over. The widget pointers stay null so
// that Awake looks them up under the copy's own node; copied pointers would still lead to the
// original's widgets.
SettingsDialog::SettingsDialog(const SettingsDialog& other)
    : engine::BehaviourT<SettingsDialog>(other), engine::InstanceSlot<SettingsDialog>(other),
      vibrationActive(other.vibrationActive), musicActive(other.musicActive), soundsActive(other.soundsActive) {}

void SettingsDialog::Awake() {
    // A field that is already set is kept. The others are searched for by name, so these strings
    // have to match the node names in the view.
    engine::Node* self = node();
    if (!closeButton) closeButton = FindButton(self, "closeButton");
    if (!LanguageButton) LanguageButton = FindButton(self, "LanguageButton");
    if (!TutorialButon) TutorialButon = FindButton(self, "TutorialButon");
    if (!VibrationButton) VibrationButton = FindButton(self, "VibrationButton");
    if (!MusicButton) MusicButton = FindButton(self, "MusicButton");
    if (!SoundsButton) SoundsButton = FindButton(self, "SoundsButton");
    if (!ShareAppButton) ShareAppButton = FindButton(self, "ShareAppButton");
    if (!VibrationOn) VibrationOn = FindNode(self, "VibrationOn");
    if (!VibrationOff) VibrationOff = FindNode(self, "VibrationOff");
    if (!MusicOn) MusicOn = FindNode(self, "MusicOn");
    if (!MusicOff) MusicOff = FindNode(self, "MusicOff");
    if (!SoundsOn) SoundsOn = FindNode(self, "SoundsOn");
    if (!SoundsOff) SoundsOff = FindNode(self, "SoundsOff");
    if (!languageValue) languageValue = FindText(self, "LanguageValue");
}

void SettingsDialog::Start() {
    BindClick(closeButton, [this] { CloseClicked(); });
    BindClick(LanguageButton, [this] { LanguageButtonClicked(); });
    BindClick(TutorialButon, [this] { TutorialClicked(); });
    BindClick(VibrationButton, [this] { VibrationButtonClicked(); });
    BindClick(MusicButton, [this] { MusicButtonClicked(); });
    BindClick(SoundsButton, [this] { SoundsButtonClicked(); });
}

void SettingsDialog::OnEnable() { InitDialog(); }

void SettingsDialog::ActivateDialog(bool show) {
    if (node()) node()->SetActive(show);
}

void SettingsDialog::InitDialog() {
    vibrationActive = SettingsKeys::IsOn(SettingsKeys::SETTINGS_VIBRATION_ENABLED);
    musicActive = SettingsKeys::IsOn(SettingsKeys::SETTINGS_SOUND_ENABLED);
    soundsActive = SettingsKeys::IsOn(SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED);
    ShowSwitch(Switch::Vibration, vibrationActive);
    ShowSwitch(Switch::Music, musicActive);
    ShowSwitch(Switch::Sounds, soundsActive);
    if (languageValue) languageValue->text = OwnName(Language::SELECTED_LANGUAGE);
}

void SettingsDialog::ShowSwitch(Switch which, bool on) {
    engine::Node* onLook = which == Switch::Vibration ? VibrationOn : which == Switch::Music ? MusicOn : SoundsOn;
    engine::Node* offLook = which == Switch::Vibration ? VibrationOff : which == Switch::Music ? MusicOff : SoundsOff;
    // The two looks of a switch get opposite states, so they are not shown together. A missing
    // look is skipped, and the flag is updated all the same.
    if (onLook) onLook->SetActive(on);
    if (offLook) offLook->SetActive(!on);
    (which == Switch::Vibration ? vibrationActive : which == Switch::Music ? musicActive : soundsActive) = on;
}

void SettingsDialog::Toggle(Switch which) {
    PlayClick();
    const int i = static_cast<int>(which);
    // Worked out from the store, not from the cached flag, so a setting changed elsewhere while
    // the dialog is open is still flipped from its present value: stored on gives wanted false.
    const bool wanted = !SettingsKeys::IsOn(KeyOf(i));
    // The look follows what the sound controller reports as in force, not what was asked for.
    ShowSwitch(which, Apply(i, wanted));
}

void SettingsDialog::VibrationButtonClicked() { Toggle(Switch::Vibration); }
void SettingsDialog::MusicButtonClicked() { Toggle(Switch::Music); }
void SettingsDialog::SoundsButtonClicked() { Toggle(Switch::Sounds); }

void SettingsDialog::CloseClicked() {
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
}

void SettingsDialog::LanguageButtonClicked() {
    PlayClick();
    if (DialogController* d = DialogController::dialogController) {
        // The open dialogs are closed before the language dialog is opened; in the reverse order
        // the new one would be closed too.
        d->DeactivateAllDialogs();
        d->ActivateDialog(DialogController::DialogMode::LanguageDialog);
    }
}

void SettingsDialog::TutorialClicked() {
    PlayClick();
    if (DialogController::dialogController) DialogController::dialogController->DeactivateAllDialogs();
    if (TutorialController::tutorialController) TutorialController::tutorialController->Activate(true);
}

}  // namespace app
