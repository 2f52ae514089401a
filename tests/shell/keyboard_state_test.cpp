/*
 * Checks two views of the shell that do not depend on looking at it: the keyboard focus walk and
 * the JSON state description. The keyboard tests send key strokes through the runner and read the
 * focused node, the ring and the reachable controls. The state tests parse the description afresh
 * after each change and compare it with the scene, up to tapping a rectangle it reports and
 * matching its tiles against ray casts over the screen.
 */
#include <nlohmann/json.hpp>

#include <set>

#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "app/shell/gallery_view_state.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/event_system.hpp"

#include "app/shell/credits_cont.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/one_credit.hpp"
#include "app/shell/shell_state.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/core/input.hpp"
#include "engine/ui/keyboard_focus.hpp"
#include "engine/ui/selectable.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

using engine::KeyboardFocus;
using engine::KeyCode;

class KeyboardTest : public ShellTest {
protected:
    // Press and release each get a frame of their own, so the app sees both changes. Shift goes
    // down before the key and up after it, which keeps it held during the frame in which the key
    // is handled.
    void Key(KeyCode k, bool shift = false) {
        if (shift) runner->KeyDown(KeyCode::LeftShift);
        runner->KeyDown(k);
        runner->RunFrames(1);
        runner->KeyUp(k);
        if (shift) runner->KeyUp(KeyCode::LeftShift);
        runner->RunFrames(1);
    }
    std::string Focused() {
        engine::Node* n = KeyboardFocus::focused();
        return n ? n->name : std::string("<none>");
    }
};

TEST_F(KeyboardTest, TabWalksWhatAPointerCouldPressInReadingOrderAndEnterPressesIt) {
    EXPECT_FALSE(KeyboardFocus::ringVisible());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "burgerButton");
    EXPECT_TRUE(KeyboardFocus::ringVisible());
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "settingsButton") << "the gallery hides the back button, so the walk skips it";
    Key(KeyCode::Tab, true);
    EXPECT_EQ(Focused(), "burgerButton");
    Key(KeyCode::Tab, true);
    EXPECT_EQ(Focused(), "moreAppsButton") << "Shift+Tab wraps around to the last, the footer's last tab";
    // Undoes the wrap: the first Tab goes from the last control back to burgerButton, the second
    // on to settingsButton, which Enter then presses.
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "settingsButton");

    // Enter presses; the dialog then holds the walk, the header under its scrim is out of reach.
    Key(KeyCode::Return);
    ASSERT_TRUE(Showing("DialogLayer/SettingsDialog"));
    std::vector<std::string> reachable;
    for (engine::Selectable* s : KeyboardFocus::Reachable()) reachable.push_back(s->node()->name);
    // The exact list fixes both the order and the limit: a header or footer button still reachable
    // behind the dialog would appear as an extra name.
    EXPECT_EQ(reachable, (std::vector<std::string>{"closeButton", "VibrationButton", "MusicButton", "SoundsButton",
                                                   "LanguageButton", "TutorialButon", "BackupButton", "RestoreButton",
                                                   "SyncButton"}));
    // The walk starts over inside the dialog: the first Tab lands on closeButton, the second on
    // VibrationButton.
    Key(KeyCode::Tab);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "VibrationButton");
    Key(KeyCode::Space);
    // Nothing was stored before, which counts as on, so one press stores 0; -1 would mean that
    // Space pressed nothing.
    EXPECT_EQ(engine::SettingsStore::GetInt("SETTINGS_VIBRATION_ENABLED", -1), 0);
    Key(KeyCode::Escape);
    EXPECT_FALSE(Showing("DialogLayer"));

    // A pointer press hides the ring until the next Tab.
    Key(KeyCode::Tab);
    EXPECT_TRUE(KeyboardFocus::ringVisible());
    runner->Tap(540, 1000);
    EXPECT_FALSE(KeyboardFocus::ringVisible());
}

TEST_F(KeyboardTest, ArrowsScrollTheListSoTheWalkReachesWhatLayBeyondIt) {
    CreditsController::creditsController->ActivateScreen(true);
    runner->RunFrames(2);
    // Finds the lowest entry number among the active rows. Rows that are switched off are skipped,
    // as their entry is not on screen. With no active row the huge start value is returned, which
    // fails the comparison with 0.
    auto firstShown = [] {
        int first = 1 << 30;
        for (OneCredit* row : CreditsController::creditsController->credits->rows())
            if (row->node()->activeSelf() && row->entry < first) first = row->entry;
        return first;
    };
    EXPECT_EQ(firstShown(), 0);
    // The last row the first screenful shows (the list keeps a spare row or two past the view).
    const int screenful = static_cast<int>(CreditsController::creditsController->credits->rows().size()) - 2;
    Key(KeyCode::DownArrow);
    Key(KeyCode::DownArrow);
    const int later = firstShown();
    // For example, 12 rows make a screenful of 10, so after two presses the first shown entry must
    // be 11 or higher, one that was not in view at the start.
    EXPECT_GT(later, screenful);
    bool reachable = false;
    // A shown row is not enough: its button must also be among the controls Tab can reach, and its
    // entry must belong to the part scrolled into view.
    for (engine::Selectable* s : KeyboardFocus::Reachable())
        if (s->node()->name == "AuthorButton" && s->node()->parent()->GetComponent<OneCredit>()->entry >= later) reachable = true;
    EXPECT_TRUE(reachable);
    Key(KeyCode::UpArrow);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(firstShown(), 0);
}

// The same key has two meanings. With nothing focused Enter moves from step 0 to step 1; once Tab
// has focused skipButton, Enter presses that button and the tutorial closes instead of going to
// step 2.
TEST_F(KeyboardTest, EnterOnTheTutorialAdvancesItUnlessAButtonHasTheFocus) {
    TutorialController::tutorialController->Activate(true);
    runner->RunFrames(1);
    Key(KeyCode::Return);
    EXPECT_EQ(TutorialController::tutorialController->currentState, 1);
    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "skipButton");
    Key(KeyCode::Return);
    EXPECT_FALSE(Showing("Tutorial"));
}

TEST_F(ShellTest, StateDescribesTheScreenTheDialogsAndEveryPressableElement) {
    runner->RunFrames(5);
    nlohmann::json s = nlohmann::json::parse(DescribeShellState());
    EXPECT_EQ(s["screen"], "gallery");
    ASSERT_FALSE(s["tabs"].empty());
    EXPECT_EQ(s["tabs"][0], "All");
    ASSERT_FALSE(s["tiles"].empty());
    for (const auto& tile : s["tiles"]) {
        EXPECT_FALSE(tile["name"].get<std::string>().empty());
        EXPECT_FALSE(tile["texts"].empty()) << tile["name"];
        EXPECT_GE(tile["rect"]["y"].get<float>(), 0.0f);
        EXPECT_LE(tile["rect"]["y"].get<float>(), 1920.0f);
    }

    OpenDrawer();
    s = nlohmann::json::parse(DescribeShellState());
    EXPECT_EQ(s["side_menu"], true);
    EXPECT_EQ(s["language"], "ENGLISH");
    // Null means that no tutorial is showing, which keeps it apart from step 0, expected near the
    // end of this test.
    EXPECT_TRUE(s["tutorial_step"].is_null());
    EXPECT_TRUE(s["dialogs"].empty());
    ASSERT_TRUE(s["picture"].contains("percent"));
    // The side menu's items, with their labels and rectangles in reference units.
    const nlohmann::json* credits = nullptr;
    for (const auto& b : s["buttons"])
        if (b["node"] == "CreditsButton") credits = &b;
    // Stops here if the button is not listed, because the pointer is dereferenced right below.
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ((*credits)["name"], "SideMenu/Panel/Inner/Items/CreditsButton");
    EXPECT_EQ((*credits)["text"], "Credits");
    // This refers into s, which is replaced after the tap. The numbers needed for the tap are
    // therefore copied into x and y first.
    const auto& r = (*credits)["rect"];
    EXPECT_NEAR(r["x"].get<float>(), 0.0f, 1.0f);
    EXPECT_NEAR(r["w"].get<float>(), 760.0f, 1.0f);
    EXPECT_NEAR(r["h"].get<float>(), 120.0f, 1.0f);
    for (const auto& b : s["buttons"]) EXPECT_NE(b["node"], "burgerButton") << "covered by the drawer's dim";

    // A tap at the middle of that rectangle, in script units, presses it.
    const float x = r["x"].get<float>() + r["w"].get<float>() / 2, y = r["y"].get<float>() + r["h"].get<float>() / 2;
    // Tap counts y from the opposite edge to the rectangle, hence the subtraction from the height
    // of 1920. A rectangle with y 600 and height 120 has its middle at 660 and is tapped at 1260.
    runner->Tap(x, 1920.0f - y);
    runner->RunSeconds(0.3);
    s = nlohmann::json::parse(DescribeShellState());
    EXPECT_EQ(s["screen"], "credits");
    EXPECT_EQ(s["side_menu"], false);
    EXPECT_EQ(s["title"], "Credits \xE2\x80\x93 Quillamon");

    TutorialController::tutorialController->Activate(true);
    // Shown on top of the running tutorial on purpose: the description must report both at once.
    Dialogs().ActivateDialog(DialogController::DialogMode::RateDialog);
    runner->RunFrames(1);
    s = nlohmann::json::parse(DescribeShellState());
    EXPECT_EQ(s["tutorial_step"], 0);
    EXPECT_EQ(s["dialogs"], nlohmann::json::array({"rate"}));
}

// The state's tiles once left out a tile drawn and pressable whose middle lay under the footer
// or past the screen's edge (Animals1 on the Animals page).
TEST_F(ShellTest, StateListsEveryTileAtLeastPartlyOnScreenThatAPressReaches) {
    runner->RunFrames(5);
    AllCategoriesController::allCategoriesController->OpenSingleCaregory("Animals");
    runner->RunSeconds(1.0);
    std::set<std::string> listed;
    for (const ShownTile& t : ShownTiles()) listed.insert(t.name);
    // A press anywhere over the screen, every 20 pixels, finds the tiles a user can press.
    std::set<std::string> pressable;
    engine::EventSystem* es = engine::EventSystem::current();
    ASSERT_NE(es, nullptr);
    // The topmost node hit may be a child of a tile, so the loop climbs the parents until it finds
    // one with a PhotoTileController and records that node's name. Many points hit the same tile,
    // which the set reduces to one entry.
    for (int x = 2; x < engine::Screen::width; x += 20)
        for (int y = 2; y < engine::Screen::height; y += 20)
            for (const engine::Node* n = es->Raycast({static_cast<float>(x), static_cast<float>(y)}).node; n; n = n->parent())
                if (n->GetComponent<PhotoTileController>()) {
                    pressable.insert(n->name);
                    break;
                }
    // Without this tile in reach the comparison below could pass without touching the case the
    // test is about.
    ASSERT_TRUE(pressable.count("Animals1")) << "the page shows its second picture";
    // Checked in one direction only: every tile a press can reach must be listed, while a listed
    // tile that the grid did not hit is no failure.
    for (const std::string& name : pressable) EXPECT_TRUE(listed.count(name)) << name;
}

}  // namespace
}  // namespace app::test
