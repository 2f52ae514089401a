// Arming the power-ups, what an armed touch uses up, the tornado's running state and the splash
// state behaviour.

#include "app/board/close_mask_for_kill_the_color.hpp"
#include "engine/anim/animator.hpp"
#include "tests/board/touch_board_fixture.hpp"

namespace touch_test {
namespace {

using app::PowerUpsController;

class PowerUps : public TouchBoard {
protected:
    // A name other than wand, bomb or kill presses the tornado button, so "tornado" needs no
    // branch of its own.
    void Click(const std::string& which) {
        engine::Button* b = which == "wand"    ? powerUps->MagicWandButton
                            : which == "bomb"  ? powerUps->BombButton
                            : which == "kill"  ? powerUps->KillTheColorButton
                                               : powerUps->ColorHalfButton;
        ASSERT_NE(b, nullptr);
        b->Press();
    }
    // Lists the armed power-ups in a fixed order, each followed by a space. Two armed at once
    // would read "wand bomb " and fail the comparison with a single name; an empty string means
    // none.
    std::string Armed() const {
        std::string s;
        if (PowerUpsController::magicWandActivated) s += "wand ";
        if (PowerUpsController::bombActivated) s += "bomb ";
        if (PowerUpsController::killTheColorActivated) s += "kill ";
        return s;
    }
    void ExpectMarksFollowArming() const {
        EXPECT_EQ(powerUps->magicSelectedObject->activeSelf(), PowerUpsController::magicWandActivated);
        EXPECT_EQ(powerUps->bombSelectedObject->activeSelf(), PowerUpsController::bombActivated);
        EXPECT_EQ(powerUps->killYheColorSelectedObject->activeSelf(), PowerUpsController::killTheColorActivated);
    }
};

TEST_F(PowerUps, ArmingOneDisarmsTheOthersAndPressingAgainDisarmsIt) {
    BuildFilled(20, 20);
    struct Step {
        const char* press;
        const char* armed;
    };
    // The tornado starts at once and is not armed, so pressing it leaves "kill " in place. The
    // second wand press in a row and the second bomb press disarm.
    const Step steps[] = {{"wand", "wand "}, {"bomb", "bomb "}, {"wand", "wand "}, {"wand", ""},
                          {"kill", "kill "}, {"tornado", "kill "}, {"bomb", "bomb "}, {"bomb", ""}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.press);
        Click(s.press);
        EXPECT_EQ(Armed(), s.armed);
        ExpectMarksFollowArming();
    }
}

TEST_F(PowerUps, EveryCounterShowsInfinity) {
    BuildFilled(20, 20);
    for (engine::Text* t : {powerUps->magicWandCountText, powerUps->bombCountText, powerUps->colorHalfCountText,
                            powerUps->killCountText}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text.get(), "\u221e");
    }
}

TEST_F(PowerUps, ArmingSurvivesLeavingTheBoard) {
    BuildFilled(20, 20);
    Click("bomb");
    // The arming flags are static and leaving the board does not clear them; the marks must show
    // the same state after the return.
    Reopen();
    EXPECT_EQ(Armed(), "bomb ");
    ExpectMarksFollowArming();
}

// A touch on no cell still uses the armed power-up up: nothing pans or colors until every
// finger is lifted, and the power-up stays armed for the next touch.
TEST_F(PowerUps, ArmedTouchBetweenCellsIsUsedUp) {
    // A number of -1 makes the cell empty, so the center of (10, 10) is a point on the board with
    // no cell to touch.
    Build(20, 20, [](int x, int y) { return x == 10 && y == 10 ? -1 : 0; });
    // Zoomed in, a drag has room to pan, which gives the camera comparison below its meaning.
    control->ZoomInButtonClicked();
    for (const char* which : {"wand", "bomb", "kill"}) {
        SCOPED_TRACE(which);
        Click(which);
        const engine::Vector3 camera = CameraPosition();
        const engine::Vector2 gap = ScreenOf(10, 10);
        Down(gap);
        runner->Step();
        EXPECT_TRUE(PowerUpsController::magicWandUsed || PowerUpsController::bombUsed ||
                    PowerUpsController::killTheColorUsed);
        // A long drag and then a hold: the used-up touch must turn neither into a pan nor into
        // coloring.
        Move({gap.x + 200, gap.y});
        Hold(0.5);
        EXPECT_EQ(CameraPosition(), camera);
        LiftAll();
        EXPECT_FALSE(PowerUpsController::magicWandUsed || PowerUpsController::bombUsed ||
                     PowerUpsController::killTheColorUsed);
        EXPECT_EQ(Armed(), std::string(which) + " ");
        EXPECT_EQ(ColoredCount(), 0);
        // A second press disarms, so each round starts with nothing armed and the static flags are
        // clear at the end.
        Click(which);
    }
}

TEST_F(PowerUps, TwoFingersLandingTogetherPinchWhileArmed) {
    BuildFilled(20, 20);
    Click("bomb");
    // Both fingers land together, so the gesture counts as a pinch and the bomb is not used up.
    // Spreading them from 200 to 400 zooms in, which makes the camera size smaller.
    PinchDown(200);
    PinchTo(400);
    EXPECT_FALSE(PowerUpsController::bombUsed);
    EXPECT_LT(CameraSize(), 2.36f);
    LiftAll({0, 1});
}

TEST_F(PowerUps, TornadoRunsOnceAtATimeAndIsReadyAgainAfterLeaving) {
    BuildFilled(20, 20);
    Click("tornado");
    EXPECT_TRUE(powerUps->colorHalfOfPixelsActivated);
    EXPECT_TRUE(powerUps->tornadoEffect->activeSelf());
    Hold(0.25);
    EXPECT_FLOAT_EQ(powerUps->tornadoEffect->localPosition.y, 2.0f);
    Hold(0.3);
    EXPECT_FLOAT_EQ(powerUps->tornadoEffect->localPosition.y, 1.0f);
    Click("tornado");  // while running: nothing new starts
    // Brings the time since the first press to 1.55 s, when the sequence is over. Had the press at
    // 0.55 s restarted it, it would be only 1.0 s in and the flag would still be set.
    Hold(1.0);
    EXPECT_FALSE(powerUps->colorHalfOfPixelsActivated);

    Click("tornado");
    Hold(0.5);
    // Hiding the screen in mid-run must clear the running flag. If it stayed set, later presses
    // would be ignored as they are during a run, and the tornado could not start again.
    screen->SetActive(false);
    runner->Step();
    EXPECT_FALSE(powerUps->colorHalfOfPixelsActivated);
    screen->SetActive(true);
    runner->Step();
    Click("tornado");
    EXPECT_TRUE(powerUps->colorHalfOfPixelsActivated);
}

// The state behaviour reports the end of the splash state once per entry.
TEST_F(PowerUps, SplashStateEndReplaysTheSplashOncePerEntry) {
    BuildFilled(20, 20);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Splash", 0.5f).AddBehaviour<app::CloseMaskForKillTheColor>();
    // Splash was added last, so back() is that state. Looping keeps the animator in it past its
    // 0.5 s length, which is what could trigger a second report.
    controller->states.back().loop = true;
    engine::Node* mask = engine::Node::Create("Mask", screen);
    auto* animator = mask->AddComponent<engine::Animator>();
    animator->controller = controller;
    runner->Step();

    engine::Node* splash = powerUps->SplashParticle;
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        splash->SetActive(false);
        // On the second round the animator is still looping in Splash, so this also checks that
        // playing the current state again counts as a new entry.
        animator->Play("Splash");
        // The checks stand on both sides of the 0.5 s length: 0.45 s is too early, 0.55 s is past
        // it. The last hold reaches 1.15 s, beyond the second pass at 1.0 s, and must not replay
        // the splash.
        Hold(0.45);
        EXPECT_FALSE(splash->activeSelf());
        Hold(0.1);
        EXPECT_TRUE(splash->activeSelf());
        splash->SetActive(false);
        Hold(0.6);  // the looping state passes its length again
        EXPECT_FALSE(splash->activeSelf());
    }
}

}  // namespace
}  // namespace touch_test
