/*
 * Feeds hand-built SDL events to SdlInput and checks the pointer and key events that come out,
 * with no window opened. Small builders make the events, and Feed passes a batch through Handle
 * and then calls Tick once at a time the test chooses. Which pointers are down lives in the
 * fixture's SdlInput between Feed calls, so the steps of a test build on each other and their
 * order matters. Positions are checked in drawable pixels counted from the bottom left, while SDL
 * counts from the top left.
 */
#include "platform/sdl/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::InputEvents;
using engine::KeyCode;
using engine::Vector2;
using platform::SdlInput;
using PK = engine::PointerEvent::Kind;

// A 540 x 960 point window drawn at twice the pixels (high DPI): 1080 x 1920 drawable.
class SdlInputTest : public ::testing::Test {
protected:
    // Mouse positions arrive in window points, so they are scaled by 2; the drawable height of
    // 1920 is what y is flipped against.
    void SetUp() override { in.SetGeometry(2.0f, 2.0f, 1080, 1920); }

    SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, so the point scale plays
    // no part; y still runs downwards.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Both the whole and the precise amount are filled in, so they agree whichever one is read.
    SDL_Event Wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.preciseY = static_cast<float>(y);
        return e;
    }
    SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // Only Tick is given the time, so what depends on time comes out after what the events caused
    // directly. An empty list just moves the clock on, which is how the pinch tests let a wheel
    // turn play out.
    InputEvents Feed(std::initializer_list<SDL_Event> events, double now) {
        InputEvents out;
        for (const auto& e : events) in.Handle(e, out);
        in.Tick(now, out);
        return out;
    }

    // A new fixture is built for each test, so no held button or finger carries over from one to
    // the next.
    SdlInput in;
};

TEST_F(SdlInputTest, LeftMouseIsOneTouchInDrawablePixelsFromTheBottom) {
    auto a = Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0)}, 0.0);
    ASSERT_EQ(a.pointers.size(), 1u);
    EXPECT_EQ(a.pointers[0].kind, PK::Down);
    EXPECT_EQ(a.pointers[0].id, 0);
    // x is 10 * 2 = 20, and y is 1920 - 0 * 2 = 1920: the top edge of the window is the largest y.
    EXPECT_EQ(a.pointers[0].position, (Vector2{20, 1920}));
    auto b = Feed({Motion(100, 480), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 480)}, 0.1);
    ASSERT_EQ(b.pointers.size(), 2u);
    EXPECT_EQ(b.pointers[0].kind, PK::Move);
    EXPECT_EQ(b.pointers[0].position, (Vector2{200, 960}));
    EXPECT_EQ(b.pointers[1].kind, PK::Up);
    EXPECT_EQ(in.activePointerCount(), 0);
    // Moving with no button held is not a touch.
    EXPECT_TRUE(Feed({Motion(5, 5)}, 0.2).pointers.empty());
}

TEST_F(SdlInputTest, FingersKeepStableIdsAndFreedIdsAreReused) {
    // SDL's finger ids can be any number, so they are mapped to small ids in the order of landing.
    // The first finger is at 0.5 * 1080 = 540 and (1 - 0.5) * 1920 = 960; the second, at y 1.0, is
    // on the bottom edge, so its y is 0.
    auto a = Feed({Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f)}, 0.0);
    ASSERT_EQ(a.pointers.size(), 2u);
    EXPECT_EQ(a.pointers[0].id, 0);
    EXPECT_EQ(a.pointers[1].id, 1);
    EXPECT_EQ(a.pointers[0].position, (Vector2{540, 960}));
    EXPECT_EQ(a.pointers[1].position, (Vector2{0, 0}));
    // Lifting the first finger must not renumber the second: it keeps id 1 although id 0 is now
    // free.
    auto b = Feed({Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 42, 0.25f, 1.0f)}, 0.1);
    ASSERT_EQ(b.pointers.size(), 2u);
    EXPECT_EQ(b.pointers[0].kind, PK::Up);
    EXPECT_EQ(b.pointers[1].id, 1);
    EXPECT_EQ(b.pointers[1].position, (Vector2{270, 0}));
    // Id 1 is still held by finger 42, so the newcomer gets the freed 0 rather than 2.
    auto c = Feed({Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f)}, 0.2);
    ASSERT_EQ(c.pointers.size(), 1u);
    EXPECT_EQ(c.pointers[0].id, 0);
}

TEST_F(SdlInputTest, WheelIsAPinchThatLandsFirstThenSpreadsAndLiftsWhenIdle) {
    // No button is down, so this gives no touch, but the position is remembered: the pinch below
    // is centred on it, at x 270 * 2 = 540.
    Feed({Motion(270, 480)}, 0.0);
    // The landing gets a batch of its own with no Move in it, so the starting span can be measured
    // before the fingers spread.
    auto land = Feed({Wheel(2)}, 0.01);
    ASSERT_EQ(land.pointers.size(), 2u);
    EXPECT_EQ(land.pointers[0].kind, PK::Down);
    float startSpan = land.pointers[1].position.x - land.pointers[0].position.x;
    EXPECT_FLOAT_EQ((land.pointers[0].position.x + land.pointers[1].position.x) / 2, 540.0f);
    auto spread = Feed({}, 0.03);
    ASSERT_EQ(spread.pointers.size(), 2u);
    EXPECT_EQ(spread.pointers[0].kind, PK::Move);
    float span = spread.pointers[1].position.x - spread.pointers[0].position.x;
    // Each wheel notch multiplies the span by kWheelStep, so two notches give its square.
    EXPECT_NEAR(span / startSpan, SdlInput::kWheelStep * SdlInput::kWheelStep, 1e-4);
    EXPECT_TRUE(in.pinchActive());
    // The extra 0.01 s puts the time just past the idle limit, counted from the last Tick at 0.03.
    auto lifted = Feed({}, 0.03 + SdlInput::kWheelIdleSeconds + 0.01);
    ASSERT_EQ(lifted.pointers.size(), 2u);
    EXPECT_EQ(lifted.pointers[0].kind, PK::Up);
    EXPECT_FALSE(in.pinchActive());
    // Wheel down narrows the fingers.
    Feed({Wheel(-1)}, 1.0);
    auto narrow = Feed({}, 1.02);
    ASSERT_EQ(narrow.pointers.size(), 2u);
    EXPECT_LT(narrow.pointers[1].position.x - narrow.pointers[0].position.x, startSpan);
}

TEST_F(SdlInputTest, RightDragUpSpreadsThePinchAndReleaseLiftsBoth) {
    Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 270, 480)}, 0.0);
    EXPECT_TRUE(in.pinchActive());
    // The drag works on a logarithmic scale: 100 points are 200 drawable pixels, and that distance
    // multiplies the span by e once.
    auto up = Feed({Motion(270, 380)}, 0.02);  // 200 drawable pixels up: span times e
    ASSERT_EQ(up.pointers.size(), 2u);
    // kPinchStartSpan is the distance of one finger from the centre, so the fingers start at twice
    // that apart.
    EXPECT_NEAR(up.pointers[1].position.x - up.pointers[0].position.x, 2 * SdlInput::kPinchStartSpan * 2.71828f, 0.5f);
    auto rel = Feed({Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 270, 380)}, 0.04);
    ASSERT_EQ(rel.pointers.size(), 2u);
    EXPECT_EQ(rel.pointers[0].kind, PK::Up);
    EXPECT_EQ(rel.pointers[1].kind, PK::Up);
    EXPECT_EQ(in.activePointerCount(), 0);
}

TEST_F(SdlInputTest, LosingFocusCancelsEveryPointer) {
    // One mouse touch and one finger, so that both sources are shown to be dropped together. They
    // end in Cancel, not Up, so the loss of focus can be told from a real release.
    Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)}, 0.0);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    auto out = Feed({e}, 0.1);
    ASSERT_EQ(out.pointers.size(), 2u);
    EXPECT_EQ(out.pointers[0].kind, PK::Cancel);
    EXPECT_EQ(out.pointers[1].kind, PK::Cancel);
    EXPECT_EQ(in.activePointerCount(), 0);
}

TEST_F(SdlInputTest, EscapeAndPlatformBackAreTheBackKeyOncePerPress) {
    // The middle event is the system's key repeat; it is left out, so one long press counts as one
    // key down.
    auto a = Feed({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, true), Key(SDL_KEYUP, SDLK_ESCAPE)}, 0);
    EXPECT_EQ(a.keysDown, std::vector<KeyCode>{KeyCode::Escape});
    EXPECT_EQ(a.keysUp, std::vector<KeyCode>{KeyCode::Escape});
    auto b = Feed({Key(SDL_KEYDOWN, SDLK_AC_BACK)}, 0);
    EXPECT_EQ(b.keysDown, std::vector<KeyCode>{KeyCode::Escape});
    EXPECT_EQ(platform::KeyFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(platform::KeyFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(platform::KeyFromSdl(SDLK_F5), KeyCode::None);
}

}  // namespace
