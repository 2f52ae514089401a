#pragma once

#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace app {

// The settings dialog: vibration, music and sound switches, the language and the tutorial.
// One instance, in `settingsDialog`; its node is the dialog's view.
class SettingsDialog : public engine::BehaviourT<SettingsDialog>, public engine::InstanceSlot<SettingsDialog> {
public:
    static constexpr engine::Instance<SettingsDialog> settingsDialog{};

    engine::Button* closeButton = nullptr;
    engine::Button* LanguageButton = nullptr;
    engine::Button* TutorialButon = nullptr;
    engine::Button* VibrationButton = nullptr;
    engine::Button* MusicButton = nullptr;
    engine::Button* SoundsButton = nullptr;
    // Not bound by the dialog.
    engine::Button* ShareAppButton = nullptr;
    engine::Node* VibrationOn = nullptr;
    engine::Node* VibrationOff = nullptr;
    engine::Node* MusicOn = nullptr;
    engine::Node* MusicOff = nullptr;
    engine::Node* SoundsOn = nullptr;
    engine::Node* SoundsOff = nullptr;
    // The current language's own name, beside the language row.
    engine::Text* languageValue = nullptr;

    bool vibrationActive = true;
    bool musicActive = true;
    bool soundsActive = true;

    SettingsDialog() = default;
    SettingsDialog(const SettingsDialog& other);

    void ActivateDialog(bool show);
    // Reads the three switches from the store and shows them.
    void InitDialog();

    void CloseClicked();
    void LanguageButtonClicked();
    void TutorialClicked();
    void VibrationButtonClicked();
    void MusicButtonClicked();
    void SoundsButtonClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    enum class Switch { Vibration, Music, Sounds };
    void Toggle(Switch which);
    void ShowSwitch(Switch which, bool on);
};

}  // namespace app
