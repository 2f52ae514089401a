/*
 * Drives the settings dialog, the language chooser, the tutorial and the side menu through a
 * running scene, with simulated presses, and checks what is shown, stored and applied afterwards.
 * Small helpers read the scene and the mixer, so expectations are compared with the live state and
 * not only with the settings store. The dialog and tutorial fixtures build on the shared shell
 * fixture, which supplies the runner, the recording bridge and the library. Tests that go through
 * several starting states call Load again for each, so one pass does not lean on the scene the
 * last one left.
 */
#include <optional>

#include "app/shell/credits_controller.hpp"
#include "app/services/legal_texts.hpp"
#include "app/data/settings_keys.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/language.hpp"
#include "app/shell/settings_dialog.hpp"
#include "app/shell/sound_controller.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "app/shell/xml_parser_controller.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

using Mode = DialogController::DialogMode;
constexpr const char* kSettings = "DialogLayer/SettingsDialog";

// Returns the marker "<no text>" both when the path finds no node and when the node has no Text
// component, so a renamed node shows up as a failed comparison and not as a null dereference.
std::string TextOf(const char* path) {
    engine::Node* n = engine::Node::FindInScenes(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text.get() : std::string("<no text>");
}

// The start value 123 is not a level the tests expect: if GetFloat leaves db untouched, for
// instance for a mistyped parameter, 123 comes back and the comparisons with 0 fail.
float MixerDb(std::string_view parameter) {
    float db = 123.0f;
    SoundController::soundsController->audioMixer->GetFloat(parameter, db);
    return db;
}

class SettingsDialogTest : public ShellTest {
protected:
    // Opens the dialog as a user would, through the header button. A failed ASSERT_TRUE leaves
    // only this helper; the calling test carries on with its next line.
    void OpenSettings() {
        Press("ShellBars/Header/settingsButton");
        ASSERT_TRUE(Showing(kSettings));
    }
};

// For each switch: what is stored before (missing, 1, 0), what the dialog shows, and what one
// press stores, applies and shows.
TEST_F(SettingsDialogTest, SwitchesShowTheStoredStateAndAPressAppliesStoresAndShowsTheOpposite) {
    // One row of the dialog. The key is the stored setting, row is the button's node and look is
    // the prefix of its two pictures; inForce asks the running app, not the store, whether the
    // setting is active.
    struct Switch {
        const char* key;
        const char* row;
        const char* look;
        std::function<bool()> inForce;
    };
    // The parts combine into paths: row "MusicButton" with look "Music" gives
    // Card/MusicButton/MusicOn and Card/MusicButton/MusicOff, of which one is expected to show at
    // a time.
    const Switch switches[] = {
        {SettingsKeys::SETTINGS_VIBRATION_ENABLED, "VibrationButton", "Vibration", [] { return SoundController::isVibartionEnabled; }},
        {SettingsKeys::SETTINGS_SOUND_ENABLED, "MusicButton", "Music", [] { return MixerDb("MusicVolume") == 0.0f; }},
        {SettingsKeys::SETTINGS_SOUNDS_INAPP_ENABLED, "SoundsButton", "Sounds", [] { return MixerDb("SoundsVolume") == 0.0f; }},
    };
    const std::optional<int> stored[] = {std::nullopt, 1, 0};
    for (const Switch& s : switches) {
        for (std::optional<int> before : stored) {
            SCOPED_TRACE(std::string(s.key) + " stored " + (before ? std::to_string(*before) : "nothing"));
            Load();
            // The key is written after Load and before the dialog opens, so the expected look
            // cannot come from a value read while loading.
            if (before) engine::SettingsStore::SetInt(s.key, *before); else engine::SettingsStore::DeleteKey(s.key);
            OpenSettings();
            // A missing key counts as on: nothing stored gives true, 1 gives true, 0 gives false.
            // The test for an empty optional comes first, so it is not dereferenced when nothing
            // was stored.
            const bool on = !before || *before > 0;
            const std::string base = std::string(kSettings) + "/Card/" + s.row + "/" + s.look;
            EXPECT_EQ(Showing((base + "On").c_str()), on);
            EXPECT_EQ(Showing((base + "Off").c_str()), !on);

            Press((std::string(kSettings) + "/Card/" + s.row).c_str());
            // The fallback -1 tells a key that was never written from a stored 0. Starting from
            // nothing stored, the press must write 0, since the switch counted as on.
            EXPECT_EQ(engine::SettingsStore::GetInt(s.key, -1), on ? 0 : 1);
            EXPECT_EQ(s.inForce(), !on);
            EXPECT_EQ(Showing((base + "On").c_str()), !on);
            EXPECT_EQ(Showing((base + "Off").c_str()), on);
            Dialogs().DeactivateAllDialogs();
        }
    }
    // Music off leaves the other sounds audible.
    Load();
    OpenSettings();
    Press("DialogLayer/SettingsDialog/Card/MusicButton");
    EXPECT_EQ(MixerDb("MusicVolume"), SoundController::kOffDb);
    EXPECT_EQ(MixerDb("SoundsVolume"), SoundController::kOnDb);
}

// When the store cannot be written, the change still takes effect for the running app: the mixer,
// the flag and the switch picture must agree on the new state, and the failure appears only in the
// log.
TEST_F(SettingsDialogTest, AFailedSaveIsLoggedAndTheSwitchShowsTheSettingInForce) {
    OpenSettings();
    // A store whose file lies under a regular file can never be written.
    temp.Write("blocker", "x");
    // The store is swapped after the dialog is open, so it is the press that meets the unwritable
    // file.
    engine::SettingsStore::Open(temp / "blocker" / "settings.json");
    // Capturing starts after Open, so a message logged by Open itself cannot satisfy the check
    // below.
    engine::ScopedLogCapture log;
    Press("DialogLayer/SettingsDialog/Card/MusicButton");
    EXPECT_TRUE(log.Contains("settings not saved", engine::LogLevel::Error));
    EXPECT_EQ(MixerDb("MusicVolume"), SoundController::kOffDb);
    EXPECT_FALSE(SoundController::isSoundEnabled);
    EXPECT_TRUE(Showing("DialogLayer/SettingsDialog/Card/MusicButton/MusicOff"));
    EXPECT_TRUE(Showing(kSettings)) << "the dialog goes on after the failure";
}

TEST_F(SettingsDialogTest, TheLanguageChooserMarksTheCurrentLanguageAndLeavingItReturnsToTheSettings) {
    OpenSettings();
    EXPECT_EQ(TextOf("DialogLayer/SettingsDialog/Card/LanguageButton/LanguageValue"), "English");
    Press("DialogLayer/SettingsDialog/Card/LanguageButton");
    ASSERT_TRUE(Showing("DialogLayer/LanguageDialog"));
    EXPECT_FALSE(Showing(kSettings));
    engine::Node* list = View("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/List/Viewport/Content");
    // This has to stop the test on a mismatch, because the loop uses the child index to read
    // kMemberNames, and a longer list would read past its end.
    ASSERT_EQ(list->childCount(), Language::kLanguageCount);
    for (int i = 0; i < list->childCount(); ++i) {
        engine::Node* b = list->GetChild(i);
        EXPECT_EQ(b->name, Language::kMemberNames[static_cast<std::size_t>(i)]);
        // Requires the mark on ENGLISH and its absence on every other row, so a chooser that marks
        // two languages fails as well.
        EXPECT_EQ(b->Find("LangActiveState")->activeSelf(), b->name == "ENGLISH") << b->name;
    }
    EXPECT_EQ(TextOf("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/List/Viewport/Content/GERMAN/language_localized_name"),
              "Deutsch");

    // The current language, the close button and the dimmed area all lead back without a change.
    for (const char* way : {"DialogLayer/LanguageDialog/AllLanguagesDialogWrap/List/Viewport/Content/ENGLISH",
                            "DialogLayer/LanguageDialog/AllLanguagesDialogWrap/CloseBtn"}) {
        SCOPED_TRACE(way);
        // The chooser is opened again on each pass because the way tried before it has already led
        // back to the settings.
        Dialogs().ActivateDialog(Mode::LanguageDialog);
        runner->RunFrames(1);
        Press(way);
        EXPECT_TRUE(Showing(kSettings));
        EXPECT_FALSE(Showing("DialogLayer/LanguageDialog"));
    }
    Dialogs().ActivateDialog(Mode::LanguageDialog);
    runner->RunFrames(1);
    runner->Tap(540, 20);  // the dimmed area under the list
    EXPECT_TRUE(Showing(kSettings));
    // With ENGLISH as the fallback this holds if the key was never written or still says ENGLISH;
    // it fails only if another language was stored.
    EXPECT_EQ(engine::SettingsStore::GetString(SettingsKeys::CURRENT_LANGUAGE_KEY, "ENGLISH"), "ENGLISH");
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "ENGLISH");
}

// Covers the whole effect of a choice: the language in use, the stored key, the closed dialog, and
// labels in both a dialog and the side menu, which would stay English if only part of the scene
// were rebuilt.
TEST_F(SettingsDialogTest, ChoosingANewLanguageStoresItAndRebuildsTheAppInIt) {
    Dialogs().ActivateDialog(Mode::LanguageDialog);
    runner->RunFrames(2);
    Press("DialogLayer/LanguageDialog/AllLanguagesDialogWrap/List/Viewport/Content/GERMAN");
    runner->RunFrames(2);
    EXPECT_EQ(Language::SELECTED_LANGUAGE, "GERMAN");
    EXPECT_EQ(engine::SettingsStore::GetString(SettingsKeys::CURRENT_LANGUAGE_KEY), "GERMAN");
    EXPECT_FALSE(Showing("DialogLayer"));
    // The rebuilt scene's labels are read from the German table.
    OpenDrawer();
    Dialogs().ActivateDialog(Mode::SettingsDialog);
    EXPECT_EQ(TextOf("DialogLayer/SettingsDialog/Card/Title"), "Einstellungen");
    EXPECT_EQ(TextOf("SideMenu/Panel/Inner/Items/CreditsButton/Label"), "Mitwirkende");
    // The selected language outlives this test, so it is put back before the table is invalidated;
    // otherwise later tests in the same process could start in German.
    Language::SELECTED_LANGUAGE = "ENGLISH";
    XmlParserController::InvalidateXmlNode();
}

TEST_F(SettingsDialogTest, TheTutorialRowClosesTheDialogAndStartsTheTutorial) {
    OpenSettings();
    Press("DialogLayer/SettingsDialog/Card/TutorialButon");
    EXPECT_FALSE(Showing("DialogLayer"));
    ASSERT_TRUE(Showing("Tutorial"));
    EXPECT_EQ(TutorialController::tutorialController->currentState, 0) << "the opening press must not also advance it";
}

// The helpers are public because the lambdas in one test reach them through a TutorialTest
// reference; C++ would refuse protected access through the base type from the derived test class.
class TutorialTest : public ShellTest {
public:
    TutorialController& T() { return *TutorialController::tutorialController; }
    // Calls Activate directly, which bypasses the first-entry condition of
    // ShowTutorialOnFirstEntry, so the stored entry count has no say here.
    void Open() {
        T().Activate(true);
        runner->RunFrames(1);
    }
    void TapAnywhere() { runner->Tap(540, 1400); }
    bool Shows(const std::string& part) { return Showing(("Tutorial/Card/" + part).c_str()); }
};

TEST_F(TutorialTest, EachTapAdvancesOneStepAndTheLastStepWaitsForDone) {
    Open();
    EXPECT_TRUE(bridge->Logged("ftu1_step5_tutorial_imp"));
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(T().currentState, step);
        for (int i = 0; i <= 3; ++i) {
            // Pictures and texts replace each other while the dots add up: at step 2 only State2
            // and Text2 show, but Mark0, Mark1 and Mark2 are all visible.
            EXPECT_EQ(Shows("State" + std::to_string(i)), i == step);
            EXPECT_EQ(Shows("Text" + std::to_string(i)), i == step);
            EXPECT_EQ(Shows("Dots/Mark" + std::to_string(i)), i <= step);
        }
        EXPECT_EQ(Shows("skipButton"), step < 3);
        EXPECT_EQ(Shows("doneButton"), step == 3);
        EXPECT_EQ(Shows("Hint"), step < 3);
        // Taps three times in all, from step 0 to step 3, and leaves the last step in place for
        // the two extra taps below.
        if (step < 3) TapAnywhere();
    }
    TapAnywhere();
    TapAnywhere();
    EXPECT_EQ(T().currentState, 3) << "taps do not leave the last step";
    EXPECT_TRUE(Showing("Tutorial"));

    // A second showing starts over, with skip back and done gone.
    Press("Tutorial/Card/doneButton");
    Open();
    EXPECT_EQ(T().currentState, 0);
    EXPECT_TRUE(Shows("skipButton"));
    EXPECT_FALSE(Shows("doneButton"));
}

// Each way out must log its own click event and the common end event. Skip and back are tried at
// step 0, done at step 3, where its button appears.
TEST_F(TutorialTest, EveryWayOutLogsItsOwnEventAndTheEnd) {
    struct Way {
        const char* event;
        std::function<void(TutorialTest&)> leave;
    };
    const Way ways[] = {
        {"ftu1_step6_tutorial_skip_click", [](TutorialTest& t) { t.Press("Tutorial/Card/skipButton"); }},
        {"ftu1_step6_tutorial_done_click",
         [](TutorialTest& t) {
             // Three taps lead from step 0 to step 3; before that the done button is hidden and
             // could not be pressed.
             for (int i = 0; i < 3; ++i) t.TapAnywhere();
             t.Press("Tutorial/Card/doneButton");
         }},
        {"ftu1_step6_tutorial_back_click", [](TutorialTest& t) { t.Back(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.event);
        Load();
        // Emptied before each way, so the shared end event from an earlier pass cannot make this
        // one succeed.
        bridge->events.clear();
        Open();
        w.leave(*this);
        EXPECT_FALSE(Showing("Tutorial"));
        EXPECT_TRUE(bridge->Logged(w.event));
        EXPECT_TRUE(bridge->Logged("ftu1_step6_tutorial_finished_all"));
    }
}

TEST_F(TutorialTest, ShowsByItselfOnlyOnTheFirstEntry) {
    // Tries both neighbours of the one value that counts: 0 and 2 must leave the tutorial hidden,
    // and only a stored count of 1 shows it.
    for (int entries : {0, 1, 2}) {
        SCOPED_TRACE(entries);
        Load();
        engine::SettingsStore::SetInt(SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, entries);
        T().ShowTutorialOnFirstEntry();
        EXPECT_EQ(Showing("Tutorial"), entries == 1);
    }
}

TEST_F(ShellTest, TheSideMenuOpensTheTutorialWithoutAdvancingItAndClosesItself) {
    OpenDrawer();
    Press("SideMenu/Panel/Inner/Items/TutorialButon");
    runner->RunSeconds(0.3);
    ASSERT_TRUE(Showing("Tutorial"));
    EXPECT_EQ(TutorialController::tutorialController->currentState, 0);
    EXPECT_FALSE(Showing("SideMenu"));
}

TEST_F(ShellTest, MenuLinksAndSharingGoThroughTheBridge) {
    // The store's pages open only with a real address; the build gives none by default.
    OpenDrawer();
    Press("SideMenu/Panel/Inner/Items/MoreAppsButton");
    runner->RunSeconds(0.3);
    EXPECT_TRUE(library->opened.empty());
    CommunicationController::communicationController->moreAppsUrl = "https://store.test/apps";
    OpenDrawer();
    Press("SideMenu/Panel/Inner/Items/PrivacyPolicyButton");
    runner->RunSeconds(0.3);
    ASSERT_TRUE(Showing("Credits/LicenceViewer"));
    EXPECT_EQ(View("Credits/LicenceViewer/Card/Text/Viewport/Content/Body")->GetComponent<engine::Text>()->text.get(),
              LegalTexts::Text(LegalTexts::Kind::PrivacyPolicy, "en"));
    // Leaves the screen that holds the policy viewer, so that the next steps work with the drawer
    // again.
    CreditsController::creditsController->ActivateScreen(false);
    OpenDrawer();
    Press("SideMenu/Panel/Inner/Items/MoreAppsButton");
    runner->RunSeconds(0.3);
    OpenDrawer();
    Press("SideMenu/Panel/Inner/Items/ShareAppButton");
    runner->RunSeconds(0.3);
    CommunicationController& b = *CommunicationController::communicationController;
    // The privacy policy ships with the app and is read in it; only the store's page opens.
    EXPECT_EQ(library->opened, (std::vector<std::string>{b.moreAppsUrl}));
    ASSERT_EQ(bridge->shares.size(), 1u);
    // The message goes out with the app's name in place of its placeholder.
    ASSERT_NE(XmlParserController::ReturnLocalizedText(60).find(Language::APP_NAME), std::string::npos);
    EXPECT_EQ(bridge->shares[0].find("{{"), std::string::npos) << bridge->shares[0];
    EXPECT_NE(bridge->shares[0].find(XmlParserController::ReturnLocalizedText(0)), std::string::npos) << bridge->shares[0];
}

}  // namespace
}  // namespace app::test
