/*
 * Drives the consent step from loading its scene to the scene after it, with a scripted consent
 * library giving the answers. A test sets the stored settings, the age gate and the library's
 * answer first, since the step acts on them once the scene loads, then runs frames and looks at
 * which of the age screen, the form and the busy indicator is showing. Going on is seen through a
 * replacement next scene that counts how often it is built. The controller is reached through a
 * static pointer, and several of its flags are static too, so tests that loop over cases set them
 * anew each time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/shell/shell_parts.hpp"
#include "app/services/localization_manager.hpp"
#include "app/services/legal_texts.hpp"
#include "app/data/settings_keys.hpp"
#include "app/services/custom_gdpr_screen_controller.hpp"
#include "app/services/neutral_age_screen_controller.hpp"
#include "app/services/privacy_policy_linked_text.hpp"
#include "app/services/under_age_disabler.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/services/startup_fixture.hpp"

namespace app_test {
namespace {

using Answer = ScriptedConsentLibrary::Answer;
using app::GDPRController;

// Adds to the startup fixture a counter for the next scene and helpers that read which part of the
// consent step is visible.
class ConsentFlowTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The next scene only counts how often the consent step continued.
        engine::SceneManager::Register(app::kBridgeScene, [this](engine::SceneBuild&) { ++continues; });
    }
    // The gate is a global that several tests switch off; it goes back on here so that the next
    // test starts with it.
    void TearDown() override {
        app::buildHasAgeGate = true;
        StartupTest::TearDown();
    }
    GDPRController* gdpr() const { return GDPRController::gdprController; }
    // Each link is checked for null, so asking is valid while no controller or screen exists and
    // then gives false. activeInHierarchy also demands that every parent is active, so a screen
    // inside a hidden parent does not count as showing.
    bool AgeScreenShowing() const {
        return gdpr() && gdpr()->_neutralAgeScreenController && gdpr()->_neutralAgeScreenController->node()->activeInHierarchy();
    }
    bool FormShowing() const {
        return gdpr() && gdpr()->_customGdprScreenController && gdpr()->_customGdprScreenController->node()->activeInHierarchy();
    }
    bool BusyShowing() const { return gdpr() && gdpr()->_loader && gdpr()->_loader->activeInHierarchy(); }
    // Needs the age screen to exist, as nothing is checked for null. The shift has to come first:
    // on the placeholder the confirm button is disabled and no age would be stored.
    void ConfirmAnAge() {
        auto* wheel = gdpr()->_neutralAgeScreenController;
        wheel->ShiftUp();  // the year before the placeholder: the youngest age over the limit, 14
        wheel->confirmBtn->Press();
    }
    // Goes up each time the next scene is built, so 1 means the step went on and 2 would mean it
    // did so twice.
    int continues = 0;
};

// One path through the step. An empty storedAge leaves the setting absent, which is not the same
// as any stored number.
struct FlowCase {
    bool gate;
    std::optional<int> storedAge;
    Answer answer;
    bool acceptedBefore;
    bool expectAgeScreen;
    bool expectForm;
    bool expectShownFlag;
};

// The age screen appears only with the gate on and no age stored. The own form appears when the
// library asks for it and it was not accepted before. The shown flag is expected where either
// screen appeared, and also where the library itself reports acceptance, as in the row with age 12
// behind the gate, which shows neither screen.
TEST_F(ConsentFlowTest, EveryPathThroughTheStepContinuesExactlyOnce) {
    const FlowCase cases[] = {
        {true, std::nullopt, Answer::Own, false, true, true, true},
        {true, std::nullopt, Answer::NotRequired, false, true, false, true},
        {true, 30, Answer::Own, false, false, true, true},
        {true, 30, Answer::Own, true, false, false, false},
        {true, 12, Answer::Accepted, false, false, false, true},
        {true, 30, Answer::NotRequired, false, false, false, false},
        {false, std::nullopt, Answer::Own, false, false, true, true},
        {false, std::nullopt, Answer::Own, true, false, false, false},
        {false, std::nullopt, Answer::NotRequired, false, false, false, false},
        {false, 12, Answer::Accepted, true, false, false, true},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gate " << c.gate << ", age " << c.storedAge.value_or(-1) << ", answer "
                                          << static_cast<int>(c.answer) << ", accepted before " << c.acceptedBefore);
        // Wiping comes before the case's own values are written; otherwise an age or acceptance
        // from the previous row would decide this one.
        engine::SettingsStore::DeleteAll();
        if (c.storedAge) engine::SettingsStore::SetInt(GDPRController::userAgePrefsKey, *c.storedAge);
        if (c.acceptedBefore) engine::SettingsStore::SetInt(app::SettingsKeys::GDPR_FORM_ACCEPTED, 1);
        // Static, so it survives loading the scene again and would carry a true over from an
        // earlier row.
        GDPRController::wasGdprOrNeutralAgeScreenShown = false;
        app::buildHasAgeGate = c.gate;
        continues = 0;
        InstallLibrary(c.answer);
        library->twice = true;

        engine::SceneManager::LoadScene(app::kConsentScene);
        runner->RunFrames(2);
        EXPECT_EQ(AgeScreenShowing(), c.expectAgeScreen);
        if (c.expectAgeScreen) {
            EXPECT_EQ(library->requests, 0) << "the library is asked only once the age is known";
            ConfirmAnAge();
            EXPECT_EQ(GDPRController::UserAge(), 14);
        }
        runner->RunFrames(3);
        EXPECT_EQ(FormShowing(), c.expectForm);
        EXPECT_FALSE(BusyShowing()) << "every answer hides the busy indicator";
        if (c.expectForm) {
            gdpr()->_customGdprScreenController->acceptBtn->Press();
            // Read without running a frame: pressing the button stores the acceptance at once.
            EXPECT_TRUE(app::SettingsKeys::GetBool(app::SettingsKeys::GDPR_FORM_ACCEPTED));
        }
        // The long run leaves time for an unwanted second continue, which would turn the count
        // into 2.
        runner->RunSeconds(12);
        EXPECT_EQ(continues, 1);
        EXPECT_EQ(library->requests, 1);
        EXPECT_EQ(GDPRController::wasGdprOrNeutralAgeScreenShown, c.expectShownFlag);
        // The library hears \"under age\" only with the gate on and an age below 13. Where the age
        // was just picked, 13 takes the place of the confirmed 14, which is equally not under age.
        // The last row has age 12 but no gate, so it expects false.
        EXPECT_EQ(library->lastUnderAge, c.gate && c.storedAge.value_or(13) < 13);
    }
}

// An answer given on another thread is queued and does not touch the interface there. The count is
// read straight after LoadScene, so the answer must be in the queue by then. The first frame
// empties the queue; by the end of the second the step has gone on.
TEST_F(ConsentFlowTest, AnswersFromAnotherThreadLandOnTheInterfaceThreadOnALaterFrame) {
    app::buildHasAgeGate = false;
    InstallLibrary(Answer::NotRequired);
    library->fromThread = true;
    engine::SceneManager::LoadScene(app::kConsentScene);
    // The thread has answered, but nothing of the app has moved yet.
    EXPECT_EQ(app::MainThreadInvoker::pendingCount(), 1u);
    EXPECT_TRUE(BusyShowing());
    EXPECT_EQ(continues, 0);
    runner->RunFrames(1);
    EXPECT_EQ(app::MainThreadInvoker::pendingCount(), 0u);
    runner->RunFrames(1);
    EXPECT_EQ(continues, 1);
}

TEST_F(ConsentFlowTest, ALibraryThatNeverAnswersGetsTheOwnFormAfterTheBoundedWaitAndALateAnswerIsIgnored) {
    app::buildHasAgeGate = false;
    InstallLibrary(Answer::Silent);
    engine::SceneManager::LoadScene(app::kConsentScene);
    // Stops half a second short of the limit, where the app must still be waiting; the next full
    // second ends half a second past it.
    runner->RunSeconds(GDPRController::kLibraryTimeoutSeconds - 0.5);
    EXPECT_TRUE(BusyShowing());
    EXPECT_FALSE(FormShowing());
    runner->RunSeconds(1);
    EXPECT_FALSE(BusyShowing());
    EXPECT_TRUE(FormShowing());
    // The library wakes up at last: its answer must not skip the form the user is looking at.
    library->kept.ConsentFormNotRequired();
    runner->RunFrames(3);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(FormShowing());
    // Having ignored the late answer, the step must still react to the user, and go on once.
    gdpr()->_customGdprScreenController->acceptBtn->Press();
    runner->RunFrames(3);
    EXPECT_EQ(continues, 1);
}

TEST_F(ConsentFlowTest, WithoutALibraryTheOwnFormFollowsTheDevelopmentWait) {
    app::buildHasAgeGate = false;
    app::GDPRBridge::Install(nullptr);
    engine::SceneManager::LoadScene(app::kConsentScene);
    // The two runs end 0.2 s before and 0.3 s after the delay, which pins it down from both sides.
    runner->RunSeconds(GDPRController::kNoLibraryDelaySeconds - 0.2);
    EXPECT_FALSE(FormShowing());
    runner->RunSeconds(0.5);
    EXPECT_TRUE(FormShowing());
}

TEST_F(ConsentFlowTest, TheAgeScreenStartsOnThePlaceholderAndCannotConfirmIt) {
    InstallLibrary(Answer::NotRequired);
    engine::SceneManager::LoadScene(app::kConsentScene);
    runner->RunFrames(2);
    auto* wheel = gdpr()->_neutralAgeScreenController;
    ASSERT_TRUE(AgeScreenShowing());
    EXPECT_EQ(wheel->RowLabel(wheel->ScrollerMiddleIndex), "----");
    EXPECT_FALSE(wheel->confirmBtn->interactable);
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse
    // the placeholder: no age is stored and the library is not asked.
    wheel->ConfirmBtnClicked();
    runner->RunFrames(3);
    EXPECT_FALSE(engine::SettingsStore::HasKey(GDPRController::userAgePrefsKey));
    EXPECT_EQ(library->requests, 0);
    // Holding the down arrow turns the wheel to earlier years; the button wakes up.
    wheel->DownArrowPressed();
    // Holds the arrow long enough to turn the wheel, then waits as long again after the release,
    // because the label and the rows are checked on a wheel at rest.
    runner->RunSeconds(2.5);
    wheel->DownArrowReleased();
    runner->RunSeconds(2.5);
    EXPECT_NE(wheel->RowLabel(wheel->ScrollerMiddleIndex), "----");
    EXPECT_TRUE(wheel->confirmBtn->interactable);
    for (engine::Node* row : wheel->TransformsArray) EXPECT_TRUE(row->activeSelf()) << "a resting wheel shows every row";
}

TEST_F(ConsentFlowTest, AKeyboardAloneCanTurnTheWheelAndConfirmAnAge) {
    InstallLibrary(Answer::NotRequired);
    engine::SceneManager::LoadScene(app::kConsentScene);
    runner->RunFrames(2);
    auto* wheel = gdpr()->_neutralAgeScreenController;
    ASSERT_TRUE(AgeScreenShowing());
    // Key down and key up fall into separate frames, so the press is seen before the release.
    auto key = [this](engine::KeyCode k) {
        runner->KeyDown(k);
        runner->RunFrames(1);
        runner->KeyUp(k);
        runner->RunFrames(1);
    };
    // The arrows are the only things to press at first: the walk starts on the upper one.
    key(engine::KeyCode::Tab);
    // Stops the test here if nothing has the focus, since the next line reads the focused node's
    // name.
    ASSERT_NE(engine::KeyboardFocus::focused(), nullptr);
    EXPECT_EQ(engine::KeyboardFocus::focused()->name, "UpArrow");
    key(engine::KeyCode::Tab);
    EXPECT_EQ(engine::KeyboardFocus::focused()->name, "DownArrow");
    // Each Enter turns the wheel by one year, to earlier years on the lower arrow.
    key(engine::KeyCode::Return);
    // Lets the turn finish before the middle row is read and before the next Enter.
    runner->RunSeconds(3);
    // For example, with endYear 2024 and initilAge 13 the first turn shows 2010 and the second
    // 2009, which makes the age 15, or initilAge + 2.
    EXPECT_EQ(wheel->RowLabel(wheel->ScrollerMiddleIndex), std::to_string(wheel->endYear - wheel->initilAge - 1));
    key(engine::KeyCode::Return);
    runner->RunSeconds(3);
    EXPECT_EQ(wheel->RowLabel(wheel->ScrollerMiddleIndex), std::to_string(wheel->endYear - wheel->initilAge - 2));
    ASSERT_TRUE(wheel->confirmBtn->interactable);
    // Taken before confirming: the age screen goes away with that step, and the wheel must not be
    // read afterwards.
    const int expectedAge = wheel->initilAge + 2;
    // The confirm button could not be reached while the placeholder was showing; with a year
    // chosen it is the next stop after the lower arrow.
    key(engine::KeyCode::Tab);
    EXPECT_EQ(engine::KeyboardFocus::focused()->name, "ConfirmButton");
    key(engine::KeyCode::Return);
    runner->RunFrames(3);  // the step goes on and the age screen is gone
    EXPECT_EQ(GDPRController::UserAge(), expectedAge);
}

// The form's links once opened placeholder addresses; the policy and the terms ship with the app.
TEST_F(ConsentFlowTest, TheFormsLinksShowTheShippedPolicyAndTermsOverTheForm) {
    // A stored age of 30 skips the age screen, so the form comes up without any input.
    engine::SettingsStore::SetInt(GDPRController::userAgePrefsKey, 30);
    InstallLibrary(Answer::Own);
    engine::SceneManager::LoadScene(app::kConsentScene);
    runner->RunFrames(3);
    ASSERT_TRUE(FormShowing());
    app::CustomGdprScreenController* form = gdpr()->_customGdprScreenController;
    ASSERT_NE(form->policyViewer, nullptr);
    struct Case {
        std::function<void()> press;
        app::LegalTexts::Kind kind;
    };
    // Calls the form's own link handlers directly; finding the link under a tap is not part of
    // this test.
    const Case cases[] = {{form->linkedText->onPrivacyPolicy, app::LegalTexts::Kind::PrivacyPolicy},
                          {form->linkedText->onTermsOfServices, app::LegalTexts::Kind::TermsOfUse}};
    for (const Case& c : cases) {
        // On the second pass this also proves that the close button put the first text away.
        EXPECT_FALSE(form->policyShown());
        c.press();
        runner->RunFrames(2);
        ASSERT_TRUE(form->policyShown());
        const std::string body = app::FindText(form->policyViewer, "Body")->text.get();
        EXPECT_EQ(body, app::LegalTexts::Text(c.kind, app::LocalizationManager::language()));
        // Equality alone would also hold if both sides were empty or cut to a few words, so a real
        // length is demanded too.
        EXPECT_GT(body.size(), 200u);
        engine::Button* close = app::FindButton(form->policyViewer, "CloseButton");
        ASSERT_NE(close, nullptr);
        close->onClick.Invoke();
        runner->RunFrames(1);
    }
    EXPECT_FALSE(form->policyShown());
    EXPECT_EQ(continues, 0) << "reading the texts does not accept the form";
}

// The links live inside one text; the keyboard needs a stop of its own on each.
TEST_F(ConsentFlowTest, TabReachesBothLinksOfTheFormAndEnterOpensEach) {
    engine::SettingsStore::SetInt(GDPRController::userAgePrefsKey, 30);
    InstallLibrary(Answer::Own);
    engine::SceneManager::LoadScene(app::kConsentScene);
    runner->RunFrames(3);
    ASSERT_TRUE(FormShowing());
    app::PrivacyPolicyLinkedText* text = gdpr()->_customGdprScreenController->linkedText;
    std::vector<std::string> opened;
    // Replaces the form's handlers with recorders, so no viewer opens over the links between the
    // two steps. They refer to a local vector and must not be called after the test has ended.
    text->onTermsOfServices = [&] { opened.emplace_back("terms"); };
    text->onPrivacyPolicy = [&] { opened.emplace_back("privacy"); };

    std::vector<std::string> walk;
    // The links come in the order they are walked, terms before privacy, and both before the
    // accept button.
    for (engine::Selectable* s : engine::KeyboardFocus::TabOrder()) walk.push_back(s->node()->name);
    EXPECT_EQ(walk, (std::vector<std::string>{"TermsLink", "PrivacyLink", "AcceptButton"}));
    for (int i = 0; i < 2; ++i) {
        engine::KeyboardFocus::Move(1);
        engine::Node* focused = engine::KeyboardFocus::focused();
        ASSERT_NE(focused, nullptr);
        // The stop sits over its own link: a tap at its middle finds the same link.
        const engine::Rect r = engine::RectTransform::Of(focused)->screenRect();
        // Takes the middle of the focused stop and asks the text which link lies there; a stop
        // placed over the wrong link, or beside it, gives another id.
        const std::string under = text->node()->GetComponent<engine::Text>()->FindLinkAtScreenPoint(
            {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        EXPECT_EQ(under, i == 0 ? app::PrivacyPolicyLinkedText::kTermsOfServicesId : app::PrivacyPolicyLinkedText::kPrivacyPolicyId);
        // Activating the stop has to run the same handler as the link it covers, which the
        // recorded order confirms below.
        EXPECT_TRUE(engine::KeyboardFocus::Activate());
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"terms", "privacy"}));
    EXPECT_EQ(continues, 0) << "opening a link does not accept the form";
}

// With the gate on, 13 is the first age that is not under age, and an unknown age counts as under
// age. With the gate off nobody does, not even with 5 stored.
TEST_F(ConsentFlowTest, UnderAgeHidesMarkedViewsOnlyWithTheGateOn) {
    struct Case {
        bool gate;
        std::optional<int> age;
        bool underAge;
    };
    for (const Case& c : {Case{true, std::nullopt, true}, Case{true, 12, true}, Case{true, 13, false},
                          Case{false, std::nullopt, false}, Case{false, 5, false}}) {
        SCOPED_TRACE(::testing::Message() << "gate " << c.gate << ", age " << c.age.value_or(-1));
        engine::SettingsStore::DeleteAll();
        if (c.age) engine::SettingsStore::SetInt(GDPRController::userAgePrefsKey, *c.age);
        // Set directly on the class, as no consent scene is loaded in this test to drive the
        // controller.
        GDPRController::_neutralAgeRequired = c.gate;
        EXPECT_EQ(GDPRController::IsUserUnderAge(), c.underAge);
        engine::Node* view = engine::Node::Create("MoreApps");
        view->AddComponent<app::UnderAgeDisabler>();
        // Checked without running a frame: the view has to be hidden as soon as the component is
        // added, not a frame later.
        EXPECT_EQ(view->activeSelf(), !c.underAge);
        view->SetActive(true);
        EXPECT_EQ(view->activeSelf(), !c.underAge) << "it hides itself each time it is shown";
        engine::Node::Destroy(view);
        runner->RunFrames(1);
    }
}

TEST_F(ConsentFlowTest, AFailedSaveIsLoggedAndTheStepStillCompletes) {
    const std::filesystem::path blocker = runner->UseTempDataDir() / "blocker";
    // The temporary stream is closed at the end of this statement, so a regular file stands in the
    // way before the store is opened. No settings.json can be created beneath it, and saving
    // fails.
    std::ofstream(blocker) << "a file where the settings folder should be";
    engine::SettingsStore::Open(blocker / "settings.json");
    InstallLibrary(Answer::Own);
    engine::SceneManager::LoadScene(app::kConsentScene);
    runner->RunFrames(2);
    ConfirmAnAge();
    runner->RunFrames(3);
    ASSERT_TRUE(FormShowing());
    gdpr()->_customGdprScreenController->acceptBtn->Press();
    runner->RunFrames(2);
    // Neither failure may hold the user back: the step goes on once, and each of the two saves
    // leaves its own line in the log.
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(Logged("settings not saved after storing the age"));
    EXPECT_TRUE(Logged("settings not saved after accepting the consent form"));
}

}  // namespace
}  // namespace app_test
