/*
 * Checks how the shell moves between its screens: what one back press does from each situation,
 * how the footer, drawer, dialogs and window title follow, and a few layout and visibility
 * helpers. The tests reach the controllers through static pointers, which need a loaded scene
 * behind them, and read the results from what the scene shows. Where a picture or share screen was
 * opened from is kept in static flags, and these decide where back leads. Animated changes are
 * checked both during the animation and after its end.
 */
#include <functional>
#include <optional>

#include "app/board/pixel_art.hpp"
#include "app/finish/share_controller.hpp"
#include "app/gallery/all_categories_controller.hpp"
#include "app/gallery/my_works_choose_action_dialog.hpp"
#include "app/services/gdpr_controller.hpp"
#include "app/gallery/my_works_controller.hpp"
#include "app/shell/credits_controller.hpp"
#include "app/shell/dialog_controller.hpp"
#include "app/shell/fix_iphone_x_canvas.hpp"
#include "app/shell/footer_controller.hpp"
#include "app/shell/overlay_enabler.hpp"
#include "app/shell/tutorial_controller.hpp"
#include "engine/core/application.hpp"
#include "engine/anim/animator.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace app::test {
namespace {

using Mode = DialogController::DialogMode;

ScreenControler& Screens() { return *ScreenControler::screenController; }

// Shows the coloring screen with no picture opened on it; for the back rule the screen and the
// flags are enough.
void ShowBoard() {
    Screens().DeactivateAllScreens();
    PixelColoringScreenController::pixelColoringScreenController->ActivateScreen(true);
}

// A share screen over the board and the my-works action dialog, as their screens will bring them.
void ShareAndActionDialog() {
    // The board goes up first because the share screen lies over it and, when opened from there,
    // must return to it.
    ShowBoard();
    engine::Node* share = engine::Node::Create("ShareScreen");
    auto* sc = share->AddComponent<ShareController>();
    sc->holder = std::make_shared<PixelArtPhotoHolder>();
    engine::Node* dialog = engine::Node::Create("MyWorksChooseActionDialog", DialogController::dialogController->node());
    dialog->AddComponent<MyWorksChooseActionDialog>();
    // Starts hidden, so that seeing it after the back press means the rule brought it up.
    dialog->SetActive(false);
    // The header and the dialog controller hold the two nodes in these fields, so they are filled
    // in before the share screen is activated.
    HeaderController::headerController->shareScreen = share;
    HeaderController::headerController->myWorksDialog = dialog;
    DialogController::dialogController->myWorksChooseActionDialog = dialog;
    sc->ActivateScreen(true);
}

// One row per case of the back rule, top to bottom: what is on the screen, then what one back
// press must leave.
struct BackCase {
    const char* name;
    std::function<void(ShellTest&)> arrange;
    // The loop runs no frame between the back press and this call; a row that has to wait for an
    // animation runs the time itself.
    std::function<void(ShellTest&)> check;
};

class BackRuleTest : public ShellTest {};

TEST_F(BackRuleTest, EachCaseTakesOneStepBack) {
    const BackCase cases[] = {
        {"drawer over a dialog closes only the drawer",
         [](ShellTest& t) {
             t.OpenDrawer();
             Dialogs().ActivateDialog(Mode::SettingsDialog);
         },
         [](ShellTest& t) {
             // The drawer hides when its closing slide ends, so the check waits for that; the
             // settings dialog must still be there afterwards.
             t.runner->RunSeconds(0.3);
             EXPECT_FALSE(Showing("SideMenu"));
             EXPECT_TRUE(Showing("DialogLayer/SettingsDialog"));
         }},
        {"tutorial closes through its back path",
         [](ShellTest&) { TutorialController::tutorialController->Activate(true); },
         [](ShellTest& t) {
             EXPECT_FALSE(Showing("Tutorial"));
             EXPECT_TRUE(t.bridge->Logged("ftu1_step6_tutorial_back_click"));
             EXPECT_TRUE(t.bridge->Logged("ftu1_step6_tutorial_finished_all"));
         }},
        {"rate dialog closes with the layer",
         [](ShellTest&) { CommunicationController::communicationController->ShowCustomRateDialog(""); },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("DialogLayer/RateDialog"));
             EXPECT_FALSE(Showing("DialogLayer"));
         }},
        {"credits close",
         [](ShellTest&) { CreditsController::creditsController->ActivateScreen(true); },
         [](ShellTest&) { EXPECT_FALSE(Showing("Credits")); }},
        {"language chooser returns to the settings",
         [](ShellTest&) { Dialogs().ActivateDialog(Mode::LanguageDialog); },
         [](ShellTest&) {
             // One step back from the chooser is the settings dialog, so the layer that holds both
             // stays up.
             EXPECT_FALSE(Showing("DialogLayer/LanguageDialog"));
             EXPECT_TRUE(Showing("DialogLayer/SettingsDialog"));
         }},
        {"settings dialog closes with the layer",
         [](ShellTest&) { Dialogs().ActivateDialog(Mode::SettingsDialog); },
         [](ShellTest&) { EXPECT_FALSE(Showing("DialogLayer")); }},
        {"create-picture screen returns to the gallery",
         [](ShellTest& t) { t.Press("ShellBars/Footer/createCustomPictureButton"); },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("CreatePictureScreen"));
             EXPECT_TRUE(IsShowing(Header().galleryScreen));
         }},
        {"My Works returns to the gallery",
         [](ShellTest& t) { t.Press("ShellBars/Footer/myWorksButton"); },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("MyWorksScreen"));
             EXPECT_TRUE(IsShowing(Header().galleryScreen));
             // State 0 marks the gallery tab; it must follow the screen although no footer button
             // was pressed to get here.
             EXPECT_EQ(FooterController::footerController->activeState, 0);
         }},
        {"a category page goes back to All and the app stays",
         [](ShellTest&) { AllCategoriesController::allCategoriesController->OpenSingleCaregory("Animals"); },
         [](ShellTest&) {
             EXPECT_TRUE(IsShowing(Header().galleryScreen));
             EXPECT_EQ(FooterController::footerController->activeState, 0);
             EXPECT_TRUE(Showing("ShellBars/Footer"));
         }},
        {"share screen opened from My Works returns there with the action dialog on the same picture",
         [](ShellTest&) {
             ShareAndActionDialog();
             // This flag alone separates the row from the next one, which arranges the same
             // screens and returns to the board.
             MyWorksChooseActionDialog::shareClickedFromMyWorks = true;
         },
         [](ShellTest&) {
             EXPECT_FALSE(IsShowing(Header().shareScreen));
             EXPECT_TRUE(Showing("MyWorksScreen"));
             EXPECT_TRUE(IsShowing(Header().myWorksDialog));
             // The same holder object, not an equal one: the dialog must act on the picture that
             // was being shared.
             EXPECT_EQ(MyWorksChooseActionDialog::myWorksChooseActionDialog->tempHolder, ShareController::shareController->holder);
             // Lowered by the return, so a later share screen opened from the board does not lead
             // back to My Works.
             EXPECT_FALSE(MyWorksChooseActionDialog::shareClickedFromMyWorks);
         }},
        {"share screen opened from the board returns to the board",
         [](ShellTest&) { ShareAndActionDialog(); },
         [](ShellTest&) {
             EXPECT_FALSE(IsShowing(Header().shareScreen));
             EXPECT_TRUE(Showing("ColoringScreen"));
             EXPECT_FALSE(Showing("ShellBars/Footer")) << "the footer would cover the finished picture's actions";
         }},
        {"finished picture opened from My Works goes to the gallery",
         [](ShellTest&) {
             ShowBoard();
             // Finished wins over the My Works origin: with both flags up the way leads to the
             // gallery, while the next row has the same origin without this flag and returns to My
             // Works.
             PixelArt::photoIsFinished = true;
             MyWorksChooseActionDialog::coloringClickedFromMyWorks = true;
         },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("ColoringScreen"));
             EXPECT_FALSE(Showing("MyWorksScreen"));
             EXPECT_FALSE(PixelArt::photoIsFinished);
         }},
        {"unfinished picture opened from My Works returns there",
         [](ShellTest&) {
             ShowBoard();
             MyWorksChooseActionDialog::coloringClickedFromMyWorks = true;
         },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("ColoringScreen"));
             EXPECT_TRUE(Showing("MyWorksScreen"));
             EXPECT_FALSE(MyWorksChooseActionDialog::coloringClickedFromMyWorks);
         }},
        {"a picture opened from the gallery after going home from one of My Works goes to the gallery",
         [](ShellTest&) {
             ShowBoard();
             MyWorksChooseActionDialog::coloringClickedFromMyWorks = true;
             // Going home must forget the My Works origin. If the flag stayed up through it, the
             // second board would return to My Works as in the row above.
             Screens().ActivateCategoriesScreen();  // the finished picture's home, say
             ShowBoard();
         },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("ColoringScreen"));
             EXPECT_FALSE(Showing("MyWorksScreen"));
             EXPECT_TRUE(IsShowing(Header().galleryScreen));
         }},
        {"unfinished picture from the gallery goes to the gallery",
         [](ShellTest&) { ShowBoard(); },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("ColoringScreen"));
             EXPECT_FALSE(Showing("MyWorksScreen"));
             EXPECT_TRUE(IsShowing(Header().galleryScreen));
         }},
        {"nothing to leave: only the click",
         [](ShellTest&) { Screens().DeactivateAllScreens(); },
         [](ShellTest&) {
             EXPECT_FALSE(Showing("ColoringScreen"));
             EXPECT_FALSE(Showing("MyWorksScreen"));
             EXPECT_FALSE(Showing("DialogLayer"));
         }},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Statics belong to the program and not to the scene, so a flag raised by one row could
        // steer the next. They go down before the load, and each row then raises what it needs.
        PixelArt::photoIsFinished = false;
        MyWorksChooseActionDialog::coloringClickedFromMyWorks = false;
        MyWorksChooseActionDialog::shareClickedFromMyWorks = false;
        Load();
        c.arrange(*this);
        runner->RunFrames(1);
        Back();
        c.check(*this);
    }
}

TEST_F(BackRuleTest, OnePressRunsTheRuleOnceWhenTheBoardAndTheHeaderBothListen) {
    ShowBoard();
    // The customization bar shows the header over the board: both see the key.
    Header().ActivateHeader(true);
    // Gives the rule two steps it could take: first the dialog, then the board behind it.
    Dialogs().ActivateDialog(Mode::SettingsDialog);
    runner->RunFrames(1);
    Back();
    EXPECT_FALSE(Showing("DialogLayer"));
    EXPECT_TRUE(Showing("ColoringScreen")) << "a second run of the rule would have left the board";
}

TEST_F(BackRuleTest, AfterDeactivatingEveryScreenTheFooterIsHiddenAndTheBackButtonShown) {
    Screens().DeactivateAllScreens();
    EXPECT_FALSE(Showing("ShellBars/Footer"));
    EXPECT_TRUE(Showing("ShellBars/Header/backButton"));
}

TEST_F(ShellTest, FooterStatesShowTheActiveTabAndColourItsLabel) {
    FooterController& f = *FooterController::footerController;
    // In tab order, so colours[tab] is the color of that tab's label while it is active.
    const engine::Color colours[] = {f.activeOrange, f.activePurple, f.activeRed};
    auto label = [&](int tab) { return f.footerButtons[static_cast<std::size_t>(tab)]->GetChild(3)->GetComponent<engine::Text>()->color; };
    // Tells from part 0 whether a tab is active and, on each call, checks that parts 1 and 2
    // agree, so the loop below tests the parts as well.
    auto active = [&](int tab) {
        engine::Node* t = f.footerButtons[static_cast<std::size_t>(tab)];
        const bool on = t->GetChild(0)->activeSelf();
        EXPECT_EQ(t->GetChild(2)->activeSelf(), on) << "parts 0 and 2 go together";
        EXPECT_NE(t->GetChild(1)->activeSelf(), on) << "part 1 shows only while inactive";
        return on;
    };
    ASSERT_EQ(f.footerButtons.size(), 3u);
    // State 3 is past the last tab and leaves all three inactive. With state 1, tab 1 takes
    // activePurple while tabs 0 and 2 take inactiveColor.
    for (int state = 0; state <= 3; ++state) {
        SCOPED_TRACE(state);
        f.SetActiveState(state);
        for (int tab = 0; tab < 3; ++tab) {
            EXPECT_EQ(active(tab), tab == state);
            EXPECT_EQ(label(tab), tab == state ? colours[tab] : f.inactiveColor);
        }
    }
    // The tabs follow the screens: My Works marks its own.
    Press("ShellBars/Footer/myWorksButton");
    EXPECT_TRUE(active(1));
    // Text 13 is my_works_title in the shipped tables.
    EXPECT_EQ(Header().titleText(), 13);
}

TEST_F(ShellTest, DrawerSlidesOpenAndHidesItselfWhenTheClosingAnimationEnds) {
    Press("ShellBars/Header/burgerButton");
    engine::Node* panel = View("SideMenu/Panel");
    runner->RunSeconds(0.3);
    // Kept as the reference for the closing slide, which must have moved the panel further left
    // 0.1 s after the press.
    const float open = panel->localPosition.x;
    EXPECT_NEAR(open, -588.0f, 1.0f);
    EXPECT_TRUE(SideMenuController::sideMenuController->isOpen());

    Press("SideMenu/Panel/Inner/Title/CloseSideMenuButton");
    runner->RunSeconds(0.1);
    EXPECT_TRUE(Showing("SideMenu")) << "hidden before the slide was over";
    EXPECT_LT(panel->localPosition.x, open);
    // This makes 0.3 s since the press: the slide is over and the menu has switched itself off.
    runner->RunSeconds(0.2);
    EXPECT_FALSE(Showing("SideMenu"));

    // A press beside the drawer closes it as well.
    OpenDrawer();
    runner->Tap(1000, 960);  // right of the drawer
    runner->RunSeconds(0.3);
    EXPECT_FALSE(Showing("SideMenu"));
}

TEST_F(ShellTest, TheRateItemStaysGoneAfterRatingAlsoAfterARestart) {
    OpenDrawer();
    ASSERT_TRUE(Showing("SideMenu/Panel/Inner/Items/RateAppButton"));
    Press("SideMenu/Panel/Inner/Items/RateAppButton");
    EXPECT_EQ(bridge->rateRequests, 1);
    EXPECT_FALSE(Showing("SideMenu/Panel/Inner/Items/RateAppButton"));

    // Starts the app anew over the same stored settings, so the item must stay hidden because of
    // what was saved.
    Restart();
    OpenDrawer();
    EXPECT_FALSE(Showing("SideMenu/Panel/Inner/Items/RateAppButton"));
    // Shows that the drawer itself is open, so the check above misses the one item and not the
    // whole menu.
    EXPECT_TRUE(Showing("SideMenu/Panel/Inner/Items/MoreAppsButton"));
}

TEST_F(ShellTest, RateDialogRatesOnceAndClosingItStoresNothing) {
    CommunicationController::communicationController->ShowCustomRateDialog("");
    runner->RunFrames(1);
    EXPECT_TRUE(bridge->Logged("rate_dialog_shown"));
    EXPECT_EQ(View("DialogLayer/RateDialog/Card/headerText")->GetComponent<engine::Text>()->text.get(), "Enjoying Quillamon?");
    Press("DialogLayer/RateDialog/Card/CloseDialog");
    EXPECT_FALSE(Showing("DialogLayer"));
    EXPECT_FALSE(engine::SettingsStore::HasKey("RATE_BUTTON_CLICKED"));

    // The rate dialog pushes any other dialog aside: one dialog at a time.
    Dialogs().ActivateDialog(Mode::SettingsDialog);
    CommunicationController::communicationController->ShowCustomRateDialog("");
    runner->RunFrames(1);
    EXPECT_FALSE(Showing("DialogLayer/SettingsDialog"));
    Press("DialogLayer/RateDialog/Card/RateUs");
    // Still one in all, so closing the first dialog asked for no rating.
    EXPECT_EQ(bridge->rateRequests, 1);
    EXPECT_TRUE(bridge->Logged("rate_dialog_clicked"));
    // Read with 1 as the default, so a 0 proves the key was written; 0 stands for a rate item that
    // is no longer shown.
    EXPECT_EQ(engine::SettingsStore::GetInt("RATE_BUTTON_CLICKED", 1), 0);
    EXPECT_FALSE(Showing("DialogLayer"));
}

TEST_F(ShellTest, EnableRateButtonStoresWhatItIsTold) {
    OpenDrawer();
    SideMenuController& menu = *SideMenuController::sideMenuController;
    for (bool show : {false, true}) {
        menu.EnableRateButton(show);
        // The default of -1 is neither value, so a key that was not written cannot pass for
        // either.
        EXPECT_EQ(engine::SettingsStore::GetInt("RATE_BUTTON_CLICKED", -1), show ? 1 : 0);
        EXPECT_EQ(menu.RateAppButton->node()->activeSelf(), show);
    }
}

TEST_F(ShellTest, ADimmedPressBesideADialogClosesItAndTheLayer) {
    Dialogs().ActivateDialog(Mode::SettingsDialog);
    runner->RunFrames(1);
    runner->Tap(540, 1850);  // below the card
    runner->RunFrames(1);
    EXPECT_FALSE(Showing("DialogLayer"));
}

TEST_F(ShellTest, WindowTitleFollowsTheScreen) {
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(1);
    EXPECT_EQ(engine::Application::title(), "My Works \xE2\x80\x93 Quillamon");
    CreditsController::creditsController->ActivateScreen(true);
    runner->RunFrames(1);
    EXPECT_EQ(engine::Application::title(), "Credits \xE2\x80\x93 Quillamon");
    Back();
    runner->RunFrames(1);
    // The title goes back with the screen: the credits lay over My Works, and closing them brings
    // its name back.
    EXPECT_EQ(engine::Application::title(), "My Works \xE2\x80\x93 Quillamon");
}

TEST_F(ShellTest, TheHeadersBottomRuleGivesWayOnlyOnTheGallery) {
    // On the gallery the tab bar continues the header's white block; elsewhere the rule closes it.
    EXPECT_FALSE(Showing("ShellBars/Header/ThemeLine"));
    Press("ShellBars/Footer/myWorksButton");
    runner->RunFrames(1);
    EXPECT_TRUE(Showing("ShellBars/Header/ThemeLine"));
    Back();
    EXPECT_FALSE(Showing("ShellBars/Header/ThemeLine"));
}

TEST(FixIphoneXCanvasTest, TallScreensGetANineBySixteenReferenceThatFollowsTheWidth) {
    struct Case {
        engine::Vector2 reference;
        int width, height;
        engine::Vector2 expected;
        float match;
    };
    // A screen taller than twice its width gets a reference width of 9/16 of the reference height:
    // 2340 / 1080 = 2.17, so 1440 * 9 / 16 = 810, and a match of 0 lets the scale follow the
    // width. The limit is strict, as 2160 / 1080 = 2.0 changes nothing. A width of 0 gives no
    // ratio to judge, and a reference of 1080x2400 is already taller than 9:16.
    const Case cases[] = {
        {{1080, 1440}, 1080, 2340, {810, 1440}, 0.0f},   // ratio 2.17: fixed
        {{1080, 1440}, 1080, 2160, {1080, 1440}, 0.5f},  // exactly 2.0: left alone
        {{1080, 1440}, 0, 2340, {1080, 1440}, 0.5f},     // no width yet: left alone
        {{1080, 2400}, 1080, 2340, {1080, 2400}, 0.5f},  // already tall enough
    };
    platform::HeadlessRunner runner;
    for (const Case& c : cases) {
        engine::Node* n = engine::Node::Create("Canvas");
        n->AddComponent<engine::Canvas>();
        auto* scaler = n->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = c.reference;
        // 0.5 is neither end of the range, so a match of 0 afterwards can be told from one left
        // alone.
        scaler->matchWidthOrHeight = 0.5f;
        // The size is passed in, so tall screens can be tried whatever size the runner has.
        n->AddComponent<FixIphoneXCanvas>()->Apply(c.width, c.height);
        EXPECT_EQ(scaler->referenceResolution, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        engine::Node::Destroy(n);
    }
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST_F(ShellTest, AnOverlayFollowsItsViewAndOutlivesNothing) {
    engine::Node* view = engine::Node::Create("View");
    engine::Node* overlay = engine::Node::Create("Overlay");
    overlay->SetActive(false);
    view->SetActive(false);
    // Attached and wired while the view is hidden, so that the component already has its overlay
    // when the view is first shown.
    view->AddComponent<OverlayEnabler>()->overlayObject = overlay;
    view->SetActive(true);
    EXPECT_TRUE(overlay->activeSelf());
    view->SetActive(false);
    EXPECT_FALSE(overlay->activeSelf());
    // The overlay going first, as a scene teardown may do, leaves the view's hiding harmless.
    view->SetActive(true);
    engine::Node::Destroy(overlay);
    runner->RunFrames(1);
    // Once the frame has carried out the destruction the pointer is cleared, and hiding the view
    // must cope with having no overlay.
    view->GetComponent<OverlayEnabler>()->overlayObject = nullptr;
    view->SetActive(false);
}

TEST_F(ShellTest, TheLanguageChoosersClosingStateHidesItWhenItsAnimationEnds) {
    Dialogs().ActivateDialog(DialogController::DialogMode::LanguageDialog);
    runner->RunFrames(2);
    auto* animator = View("DialogLayer/LanguageDialog")->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("close");
    // Checked at 0.1 s and again at 0.3 s: the trigger must not hide the chooser at once, and the
    // end of the closing state must.
    runner->RunSeconds(0.1);
    EXPECT_TRUE(Showing("DialogLayer/LanguageDialog"));
    runner->RunSeconds(0.2);
    EXPECT_FALSE(Showing("DialogLayer/LanguageDialog"));
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST_F(ShellTest, MoreAppsIsNotOfferedToAUserUnderTheAgeLimit) {
    struct Case {
        std::optional<int> age;
        bool offered;
    };
    const Case cases[] = {{std::nullopt, false}, {9, false}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age ? *c.age : -1);
        GDPRController::_neutralAgeRequired = true;
        // The age has to be stored or removed before Load, because the footer is checked right
        // after it. An unknown age is treated like one under the limit: nothing is offered.
        if (c.age) engine::SettingsStore::SetInt(GDPRController::userAgePrefsKey, *c.age);
        else engine::SettingsStore::DeleteKey(GDPRController::userAgePrefsKey);
        Load();
        EXPECT_EQ(Showing("ShellBars/Footer/moreAppsButton"), c.offered);
        // The tabs on offer share the footer's width, leaving no gap where the missing one was.
        engine::Canvas::ForceUpdateCanvases();
        const float footer = engine::RectTransform::Of(View("ShellBars/Footer"))->rect().width;
        // Equal shares of the footer: at a width of 1080, four tabs get 270 each and three get
        // 360. Half a unit either way is accepted.
        for (const char* tab : {"ShellBars/Footer/categoriesButton", "ShellBars/Footer/myWorksButton"})
            EXPECT_NEAR(engine::RectTransform::Of(View(tab))->rect().width, footer / (c.offered ? 4 : 3), 0.5f) << tab;
        OpenDrawer();
        EXPECT_EQ(Showing("SideMenu/Panel/Inner/Items/MoreAppsButton"), c.offered);
    }
    // Static as well, so it is lowered again for the tests that follow.
    GDPRController::_neutralAgeRequired = false;
}

}  // namespace
}  // namespace app::test
