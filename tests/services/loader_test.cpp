/*
 * Runs the loading screen from the scene after the consent step into the main scene and checks how
 * it ends. The stored entry count and the flag for a start-up screen decide whether the loader
 * closes by itself or waits for a tap on its continue button, and which events it reports.
 * StartRun has to write both before it loads the scene; RunToLoaded then steps until the main
 * scene is active. Further tests follow the fill of the bar, keyboard access and a second pass
 * after a language change.
 */
#include <gtest/gtest.h>

#include <climits>

#include "app/data/settings_keys.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "engine/core/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "tests/services/startup_fixture.hpp"

namespace app_test {
namespace {

using app::LoaderController;

class LoaderTest : public StartupTest {
protected:
    // Starts where the consent step ends: the scene at index 1.
    void StartRun(int storedEntries, bool consentShown) {
        engine::SettingsStore::DeleteAll();
        // A negative argument leaves the key out, which is the state of a first run.
        if (storedEntries >= 0) engine::SettingsStore::SetInt(app::SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, storedEntries);
        app::GDPRController::wasGdprOrNeutralAgeScreenShown = consentShown;
        engine::SceneManager::LoadScene(app::kBridgeScene);
    }
    LoaderController* loader() const { return LoaderController::loaderController; }
    // Asks for activity in the whole hierarchy, so a loader hidden through a parent counts as not
    // showing. A missing loader reads the same way.
    bool LoaderShowing() const { return loader() && loader()->node()->activeInHierarchy(); }
    bool ContinueShowing() const { return loader() && loader()->continueBtn->node()->activeInHierarchy(); }
    // Up to the end of the main scene's load and the full bar.
    void RunToLoaded() {
        // At 60 frames a second this gives up after 300 steps, or five seconds, so a load that
        // never ends fails the checks that follow instead of hanging the run.
        for (int i = 0; i < 60 * 5 && ActiveScene() != app::kMainScene; ++i) runner->Step();
        runner->RunSeconds(0.15);
    }
};

TEST_F(LoaderTest, EndingsByEntryCountAndWhetherAStartUpScreenWasShown) {
    struct Case {
        int stored;  // -1: nothing stored
        bool consentShown;
        bool continueShown;
        std::vector<std::string> eventsAtOpen;
    };
    // The button needs a stored count of at least 1 and no start-up screen before it. The events
    // depend on the count alone: both rows with 1 expect the same two, and from 2 on none are
    // sent.
    const Case cases[] = {
        {-1, false, false, {"ftu1_step1_loading_scr_imp"}},
        {0, true, false, {"ftu1_step1_loading_scr_imp"}},
        {1, false, true, {"second_entry_loading_scr_imp", "second_entry_continue_btn_imp"}},
        {1, true, false, {"second_entry_loading_scr_imp", "second_entry_continue_btn_imp"}},
        {2, false, true, {}},
        {7, true, false, {}},
        {-5, false, false, {"ftu1_step1_loading_scr_imp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", consent shown " << c.consentShown);
        // Each case gets a fresh fixture inside one test. The framework's own TearDown then
        // matches the last SetUp.
        TearDown();
        SetUp();
        StartRun(c.stored, c.consentShown);
        RunToLoaded();
        runner->RunSeconds(0.3);
        EXPECT_EQ(mainBuilds, 1);
        EXPECT_EQ(ContinueShowing(), c.continueShown);
        EXPECT_EQ(LoaderShowing(), c.continueShown) << "the loader waits only for the continue button";
        EXPECT_EQ(events, c.eventsAtOpen);
        // The pass counts itself as one more entry: a stored 7 becomes 8, and a missing count
        // becomes 1.
        EXPECT_EQ(engine::SettingsStore::GetInt(app::SettingsKeys::NUMBER_OF_ENTRIES_IN_APP), std::max(c.stored, 0) + 1);
    }
}

TEST_F(LoaderTest, ContinueAndBackgroundTapsCloseTheLoaderOnceWithTheirEvents) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "continue button");
        TearDown();
        SetUp();
        StartRun(1, false);
        // Taps before the main scene is there do nothing.
        runner->RunSeconds(1);
        // One second in, the loader is still in the roughly 2.2 seconds before the main scene
        // loads, so neither press may close it.
        loader()->continueBtn->Press();
        loader()->userClickBlockerBtn->Press();
        EXPECT_TRUE(LoaderShowing());
        RunToLoaded();
        ASSERT_TRUE(ContinueShowing());
        // Drops the events sent on opening, so that only those of the taps are compared.
        events.clear();
        (background ? loader()->userClickBlockerBtn : loader()->continueBtn)->Press();
        // The loader is already closing from the first tap. These two presses must add no event,
        // or the list below would grow.
        loader()->continueBtn->Press();
        loader()->userClickBlockerBtn->Press();
        runner->RunSeconds(0.2);
        EXPECT_FALSE(LoaderShowing());
        // Each way of closing has an event of its own, followed by one common to both.
        const std::vector<std::string> want = background
                                                  ? std::vector<std::string>{"second_entry_background_cl", "second_entry_all_cl"}
                                                  : std::vector<std::string>{"second_entry_continue_btn_cl", "second_entry_all_cl"};
        EXPECT_EQ(events, want);
    }
}

// The background catcher covers the whole screen, so in the walk it would come first and Enter
// on it would count as a background tap.
TEST_F(LoaderTest, TabGoesStraightToContinueAndEnterCountsAsItsTap) {
    StartRun(1, false);
    RunToLoaded();
    runner->RunSeconds(1);
    ASSERT_TRUE(ContinueShowing());
    std::vector<std::string> pressable;
    for (engine::Selectable* s : engine::KeyboardFocus::Reachable()) pressable.push_back(s->node()->name);
    // Reachable lists what a tap can hit, while Move walks only the keyboard stops, so the blocker
    // appears here but is never focused below.
    EXPECT_EQ(pressable, (std::vector<std::string>{"UserClickBlocker", "ContinueButton"})) << "a tap still reaches both";
    events.clear();
    // What Tab and Enter do (this light scene set has no event system to read the keys).
    engine::KeyboardFocus::Move(1);
    ASSERT_NE(engine::KeyboardFocus::focused(), nullptr);
    EXPECT_EQ(engine::KeyboardFocus::focused()->name, "ContinueButton");
    engine::KeyboardFocus::Move(1);
    EXPECT_EQ(engine::KeyboardFocus::focused()->name, "ContinueButton") << "the walk wraps onto it alone";
    ASSERT_TRUE(engine::KeyboardFocus::Activate());
    runner->RunSeconds(0.2);
    EXPECT_FALSE(LoaderShowing());
    EXPECT_EQ(events, (std::vector<std::string>{"second_entry_continue_btn_cl", "second_entry_all_cl"}));
}

TEST_F(LoaderTest, TheBarEasesTowardTheRequestShareThenFollowsTheLoadWithoutGoingBack) {
    StartRun(3, true);
    std::vector<float> fills;
    double requestEnded = -1;
    const double start = runner->realtime();
    while (ActiveScene() != app::kMainScene && runner->realtime() - start < 5) {
        runner->Step();
        fills.push_back(loader()->fillAmount());
        // The request flag is also false before the request has begun. Waiting for some fill keeps
        // those first frames from counting as its end, and the test for a negative value keeps the
        // first match only.
        if (requestEnded < 0 && !loader()->requestInProgress && fills.back() > 0) requestEnded = runner->realtime() - start;
    }
    ASSERT_EQ(ActiveScene(), app::kMainScene);
    // Two seconds easing toward 0.3 without reaching it, then exactly 0.3.
    EXPECT_NEAR(requestEnded, 2.0, 0.05);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i;
    // Turns seconds into an index at 60 frames a second: 1.0 becomes entry 60 and 2.1 becomes
    // entry 126.
    const auto at = [&](double seconds) { return fills[static_cast<std::size_t>(seconds * 60)]; };
    // The bar has to be visibly under way after half the time and not jump at the end.
    EXPECT_GT(at(1.0), 0.05f);
    EXPECT_LT(at(1.95), 0.3f);
    EXPECT_FLOAT_EQ(at(2.1), 0.3f);
    runner->RunSeconds(0.15);
    EXPECT_FLOAT_EQ(loader()->fillAmount(), 1.0f);
    // The whole pass: 2.2 s before the load, a few frames of load, the full bar and the closing.
    EXPECT_NEAR(runner->realtime() - start, 2.2 + 0.15, 0.2);
}

TEST_F(LoaderTest, ALanguageChangeRunsTheLoaderAgainAndItClosesByItself) {
    StartRun(4, false);
    RunToLoaded();
    ASSERT_TRUE(ContinueShowing());
    loader()->continueBtn->Press();
    runner->RunSeconds(0.3);
    ASSERT_FALSE(LoaderShowing());
    app::LoaderWrapper::loaderWrapper->loaderController->ActivateScene(app::kMainScene);
    EXPECT_TRUE(LoaderShowing());
    // The run began with 4 stored; the first pass made it 5, and the pass for the language change
    // makes it 6.
    EXPECT_EQ(engine::SettingsStore::GetInt(app::SettingsKeys::NUMBER_OF_ENTRIES_IN_APP), 6);
    // The main scene is already the active one from the first pass, so the loop in RunToLoaded
    // ends at once. The time before the second load therefore has to be run here.
    runner->RunSeconds(2.3);
    RunToLoaded();
    runner->RunSeconds(0.3);
    EXPECT_EQ(mainBuilds, 2);
    EXPECT_FALSE(LoaderShowing());
    EXPECT_FALSE(ContinueShowing());
}

TEST_F(LoaderTest, StoredEntryCountsOutOfRangeReadAsZeroOrSaturate) {
    struct Case {
        int stored, read, next;
    };
    // A negative count reads as 0 and leads to 1. At INT_MAX the next count stays where it is,
    // because adding one would overflow a signed int.
    for (const Case& c : {Case{-3, 0, 1}, Case{0, 0, 1}, Case{41, 41, 42}, Case{INT_MAX, INT_MAX, INT_MAX}}) {
        engine::SettingsStore::SetInt(app::SettingsKeys::NUMBER_OF_ENTRIES_IN_APP, c.stored);
        EXPECT_EQ(LoaderController::ReadEntryCount(), c.read);
        EXPECT_EQ(LoaderController::NextEntryCount(LoaderController::ReadEntryCount()), c.next);
    }
}

}  // namespace
}  // namespace app_test
