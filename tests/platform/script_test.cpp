/*
 * Checks the script language in two layers: parsing text into commands with line numbers, and
 * playing those commands as per-frame input. Parse tests compare commands, or the line and message
 * of a ScriptError. Most player tests go through MustParse and then Play, which steps the player
 * on a made-up clock and records what it hands out, so no window or real time is involved. Device,
 * drop and pick handlers are static on ScriptPlayer and therefore shared between tests, so a test
 * that installs one clears it again after playing.
 */
#include "platform/headless/script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Script;
using platform::ScriptCommand;
using platform::ScriptError;
using platform::ScriptPlayer;
using K = ScriptCommand::Kind;
using PK = engine::PointerEvent::Kind;

// Reports a parse error as a non-fatal failure and then returns an empty script, so the calling
// test keeps running and may fail again further down. The first reported failure carries the
// parser's line and message.
Script MustParse(const std::string& text) {
    ScriptError err;
    auto s = Script::Parse(text, &err);
    EXPECT_TRUE(s) << "line " << err.line << ": " << err.message;
    return s ? *s : Script{};
}

TEST(ScriptParse, ReadsEveryCommandWithItsValuesAndLine) {
    Script s = MustParse(
        "# a comment\n"
        "wait 0.5\n"
        "\n"
        "frames 3\r\n"
        "tap 540 960\n"
        "  down 2 10.5 20\n"
        "move 2 30 40\n"
        "up 2\n"
        "pinch 540 900 1.5\n"
        "key back\n"
        "screenshot out dir/shot one.PNG\n"
        "quit");
    const auto& c = s.commands();
    // Twelve lines minus the comment and the blank one leave ten commands. This has to be an
    // ASSERT because the checks below index up to 9.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, K::Frames);
    EXPECT_EQ(c[1].frames, 3);
    EXPECT_EQ(c[2].kind, K::Tap);
    EXPECT_FLOAT_EQ(c[2].x, 540);
    EXPECT_FLOAT_EQ(c[2].y, 960);
    EXPECT_EQ(c[3].kind, K::Down);
    EXPECT_EQ(c[3].id, 2);
    EXPECT_FLOAT_EQ(c[3].x, 10.5f);
    EXPECT_EQ(c[3].line, 6);
    EXPECT_EQ(c[4].kind, K::Move);
    EXPECT_EQ(c[5].kind, K::Up);
    EXPECT_EQ(c[6].kind, K::Pinch);
    EXPECT_FLOAT_EQ(c[6].factor, 1.5f);
    EXPECT_EQ(c[7].kind, K::KeyBack);
    EXPECT_EQ(c[8].kind, K::Screenshot);
    // The path is the rest of the line, inner space included, and its case is kept; the required
    // .png ending also matches in capitals.
    EXPECT_EQ(c[8].path, "out dir/shot one.PNG");
    EXPECT_EQ(c[9].kind, K::Quit);
    EXPECT_EQ(c[9].line, 12);
}

// One script that must be refused. Parse receives `text` as a C string, so a row cannot contain a
// NUL byte.
struct BadLine {
    const char* name;
    const char* text;
    // Counted from 1, and it names the offending line, not the first one: the `tapp` row expects
    // 2.
    int line;
    const char* message;  // a part of the message
};

// Empty fixture; it exists to hand a BadLine to the TEST_P body.
class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, StopAtTheLineWithAReason) {
    const BadLine& b = GetParam();
    ScriptError err;
    EXPECT_FALSE(Script::Parse(b.text, &err));
    EXPECT_EQ(err.line, b.line);
    // A substring match, so wording around the expected part can change without breaking a row.
    EXPECT_NE(err.message.find(b.message), std::string::npos) << err.message;
}

// The name of a row becomes part of the test name, so it must be unique and made of letters and
// digits. OffWideCanvas shows that the limits follow the canvas line: y = 1200 fits the default
// height of 1920 but not 1080. In BinaryBytes the literal is split after \x7f because the hex
// escape would otherwise take in the E as another digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseErrors,
    ::testing::Values(BadLine{"UnknownCommand", "frames 1\ntapp 1 2\n", 2, "unknown command 'tapp'"},
                      BadLine{"CaseMatters", "Quit\n", 1, "unknown command"},
                      BadLine{"MissingArgument", "tap 10\n", 1, "expected tap X Y"},
                      BadLine{"ExtraArgument", "up 1 2\n", 1, "expected up ID"},
                      BadLine{"QuitTakesNothing", "quit now\n", 1, "quit"},
                      BadLine{"NotANumber", "tap ten 20\n", 1, "must be numbers"},
                      BadLine{"TrailingJunk", "wait 1s\n", 1, "seconds"},
                      BadLine{"NegativeWait", "wait -1\n", 1, "0 or more"},
                      BadLine{"InfiniteWait", "wait inf\n", 1, "seconds"},
                      BadLine{"FractionalFrames", "frames 1.5\n", 1, "whole number"},
                      BadLine{"OffCanvas", "tap 1081 5\n", 1, "outside the 1080 x 1920 canvas"},
                      BadLine{"NegativeY", "move 0 5 -1\n", 1, "outside"},
                      BadLine{"IdTooLarge", "down 100 1 1\n", 1, "touch id"},
                      BadLine{"IdNotWhole", "up x\n", 1, "touch id"},
                      BadLine{"ZeroPinch", "pinch 5 5 0\n", 1, "pinch factor"},
                      BadLine{"OtherKey", "key home\n", 1, "unknown key 'home'"},
                      BadLine{"ShotNotPng", "screenshot a.jpg\n", 1, "must end in .png"},
                      BadLine{"ShotNoPath", "screenshot\n", 1, "expected screenshot PATH.png"},
                      BadLine{"OffWideCanvas", "canvas 1920 1080\ntap 1000 1200\n", 2, "outside the 1920 x 1080 canvas"},
                      BadLine{"CanvasNeedsTwo", "canvas 1920\n", 1, "expected canvas WIDTH HEIGHT"},
                      BadLine{"EmptyCanvas", "canvas 0 1080\n", 1, "above 0"},
                      BadLine{"TypeNothing", "type\n", 1, "expected type TEXT"},
                      BadLine{"DeviceNoName", "device\n", 1, "expected device NAME ARG"},
                      BadLine{"DeviceOddName", "device Show-Dialog x\n", 1, "entry point name"},
                      BadLine{"BackgroundTakesNothing", "background now\n", 1, "background with nothing"},
                      BadLine{"ReadyTakesNothing", "ready now\n", 1, "ready with nothing"},
                      BadLine{"OpenNeedsTwo", "open 3\n", 1, "expected open CATEGORY INDEX"},
                      BadLine{"DropNothing", "drop\n", 1, "expected drop PATH"},
                      BadLine{"PickNothing", "pick  \n", 1, "expected pick PATH or pick cancel"},
                      BadLine{"OpenUnknownCode", "open 150 0\n", 1, "category code"},
                      BadLine{"OpenNegativeIndex", "open 0 -1\n", 1, "picture index"},
                      // Waits and frame counts that would never end.
                      BadLine{"EndlessWait", "wait 1e300\n", 1, "at most 3600"},
                      BadLine{"EndlessFrames", "frames 9000000000\n", 1, "at most 216000"},
                      // Bytes of a binary file, shown escaped rather than raw.
                      BadLine{"BinaryBytes", "\x7f" "ELF\x02\x01\n", 1, "unknown command '\\u{007F}ELF\\u{0002}\\u{0001}'"},
                      BadLine{"InvalidUtf8", "tap \xff 1\n", 1, "got '\\xFF 1'"},
                      BadLine{"ByteOrderMarkInside", "frames 1\n\xEF\xBB\xBFquit\n", 2, "unknown command '\\u{FEFF}quit'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script saved with a byte-order mark was once refused with an invisible character in the
// message; a folder given as the script ran as an empty one.
TEST(ScriptParse, AByteOrderMarkIsAcceptedAndAFolderIsRefused) {
    ScriptError err;
    auto script = Script::Parse("\xEF\xBB\xBF" "frames 2\nquit\n", &err);
    ASSERT_TRUE(script) << err.message;
    EXPECT_EQ(script->commands().size(), 2u);
    EXPECT_EQ(script->commands()[1].kind, ScriptCommand::Kind::Quit);

    // A binary file's first line is shown by its start and end, not whole.
    EXPECT_FALSE(Script::Parse(std::string(5000, '\x01') + "x\n", &err));
    // Each \x01 is written as eight characters, so the whole line would come to about 40000; the
    // bound proves that the middle is cut out.
    EXPECT_LT(err.message.size(), 1000u);
    EXPECT_NE(err.message.find("...\\u{0001}"), std::string::npos) << err.message;

    EXPECT_FALSE(Script::Load(std::filesystem::temp_directory_path(), &err));
    EXPECT_EQ(err.line, 0);
    EXPECT_NE(err.message.find("is a folder"), std::string::npos) << err.message;
}

TEST(ScriptParse, MissingFileIsReportedWithoutALine) {
    ScriptError err;
    EXPECT_FALSE(Script::Load("/nonexistent/dir/run.txt", &err));
    EXPECT_EQ(err.line, 0);
    EXPECT_NE(err.message.find("/nonexistent/dir/run.txt"), std::string::npos);
}

// Plays a script on a virtual 60 Hz clock over a 540 x 960 screen, recording each frame's input.
struct Played {
    // One entry per completed frame. The frame in which the player quits or fails is not recorded,
    // which the frame counts in the tests rely on.
    std::vector<engine::InputEvents> frames;
    // Paths the player asked to have written, including those answered with a failure.
    std::vector<std::string> shots;
    bool quit = false;
};

// Takes the player by reference so that the caller can examine finished(), failed() and error()
// afterwards. `maxFrames` ends a script that never finishes, and then p.finished() is still false.
Played Play(ScriptPlayer& p, int maxFrames = 1000, bool shotsFail = false) {
    Played out;
    double now = 0;
    for (int i = 0; i < maxFrames && !p.finished(); ++i) {
        engine::InputEvents ev;
        auto f = p.BeforeFrame(now, 540, 960, ev);
        // Quit is handled before the frame is stored, so `frames 2` followed by `quit` yields two
        // frames, not three.
        if (f.quit) {
            out.quit = true;
            break;
        }
        // Checked after BeforeFrame because commands run, and fail, inside that call; input
        // gathered before the failure is dropped with the frame.
        if (p.failed()) break;
        out.frames.push_back(ev);
        if (f.screenshot) {
            out.shots.push_back(*f.screenshot);
            // The request is answered within the same frame, before the next BeforeFrame. The
            // reason is passed on success too, but a test looks for it only when `shotsFail` is
            // set.
            p.ScreenshotDone(!shotsFail, "disk full");
        }
        now += 1.0 / 60.0;
    }
    return out;
}

// The default canvas is 1080 x 1920 with y down and the screen 540 x 960 with y up, so (1080, 0)
// becomes x = 1080 / 2 = 540 and y = 960 - 0 / 2 = 960.
TEST(ScriptPlayer, TapHoldsLongEnoughToCountAsAPressAndMapsCanvasToScreen) {
    ScriptPlayer p(MustParse("tap 1080 0\n"));
    Played r = Play(p);
    ASSERT_TRUE(p.finished());
    ASSERT_FALSE(p.failed());
    // -1 marks an event that never came, which the two ASSERTs below catch before the hold time is
    // computed.
    int downAt = -1, upAt = -1;
    for (int i = 0; i < static_cast<int>(r.frames.size()); ++i)
        for (const auto& e : r.frames[static_cast<std::size_t>(i)].pointers) {
            if (e.kind == PK::Down) downAt = i;
            if (e.kind == PK::Up) upAt = i;
            // Top-right of the canvas is the top-right pixel corner, engine y up.
            EXPECT_FLOAT_EQ(e.position.x, 540.0f);
            EXPECT_FLOAT_EQ(e.position.y, 960.0f);
        }
    ASSERT_GE(downAt, 0);
    ASSERT_GT(upAt, downAt);
    // Frame indices divided by 60 give seconds; the small slack absorbs rounding when the hold is
    // exactly a whole number of frames.
    EXPECT_GE((upAt - downAt) / 60.0, ScriptPlayer::kTapHoldSeconds - 1e-9);
}

// Two taps in a row lifted and landed the finger in consecutive frames: one touch to the app,
// so a double press could not be scripted.
TEST(ScriptPlayer, TwoTapsInARowAreTwoTouchesWithAFrameWithoutAFingerBetween) {
    ScriptPlayer p(MustParse("tap 540 960\ntap 540 960\n"));
    Played r = Play(p);
    ASSERT_FALSE(p.failed());
    // Anything that is not a Down lands in `ups`, so a stray Move would break the count of two as
    // well.
    std::vector<int> downs, ups;
    for (int i = 0; i < static_cast<int>(r.frames.size()); ++i)
        for (const auto& e : r.frames[static_cast<std::size_t>(i)].pointers) (e.kind == PK::Down ? downs : ups).push_back(i);
    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    // With a lift in frame n the next press may come in n + 2 at the earliest, leaving n + 1
    // empty. A difference of 1 would mean consecutive frames.
    EXPECT_GE(downs[1] - ups[0], 2) << "a frame with no finger between the first lift and the second press";
}

// The axes scale separately, so a landscape canvas is stretched over the portrait screen: x = 1920
// * 540 / 1920 = 540 and y = 960 - 1080 * 960 / 1080 = 0.
TEST(ScriptPlayer, ACanvasLineChangesHowLaterPointsMapAndTypedTextArrivesWhole) {
    // A landscape canvas: its bottom-right corner is the screen's bottom-right, whatever came before.
    ScriptPlayer p(MustParse("canvas 1920 1080\ntap 1920 1080\ntype my list  name\n"));
    Played r = Play(p);
    ASSERT_FALSE(p.failed());
    std::string typed;
    bool tapped = false;
    for (const auto& f : r.frames) {
        // Joined over all frames, so the test fixes the text, with its double space, but not the
        // frame in which it arrives.
        typed += f.text;
        for (const auto& e : f.pointers) {
            tapped = true;
            EXPECT_FLOAT_EQ(e.position.x, 540.0f);
            EXPECT_FLOAT_EQ(e.position.y, 0.0f);
        }
    }
    // Without this the position checks would pass unnoticed if no pointer event came at all.
    EXPECT_TRUE(tapped);
    EXPECT_EQ(typed, "my list  name");
}

// Commands that take no time share a frame, so both presses arrive in frame 0 and `frames 1`
// pushes the rest into frame 1. `up` has no coordinates: finger 3 lifts at its moved point, (108 /
// 2, 960 - 192 / 2) = (54, 864), and finger 4 where it was pressed.
TEST(ScriptPlayer, TouchesKeepIdsAndAReleaseHappensWhereTheFingerLastWas) {
    ScriptPlayer p(MustParse("down 3 0 1920\ndown 4 540 960\nframes 1\nmove 3 108 192\nup 3\nup 4\n"));
    Played r = Play(p);
    ASSERT_FALSE(p.failed());
    ASSERT_GE(r.frames.size(), 2u);
    const auto& first = r.frames[0].pointers;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, 3);
    EXPECT_EQ(first[1].id, 4);
    EXPECT_EQ(first[0].position, (engine::Vector2{0, 0}));
    EXPECT_EQ(first[1].position, (engine::Vector2{270, 480}));
    const auto& second = r.frames[1].pointers;  // move and both releases come in one frame
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0].kind, PK::Move);
    EXPECT_EQ(second[1].kind, PK::Up);
    EXPECT_EQ(second[1].position, (engine::Vector2{54, 864}));
    EXPECT_EQ(second[2].position, (engine::Vector2{270, 480}));
}

TEST(ScriptPlayer, PinchSpreadsTwoFingersAroundTheCentreByTheFactor) {
    ScriptPlayer p(MustParse("pinch 540 960 2\n"));
    Played r = Play(p);
    ASSERT_FALSE(p.failed());
    std::vector<float> spans;  // screen distance between the fingers, per frame with events
    int downs = 0, ups = 0;
    for (const auto& f : r.frames) {
        // Frames without the pair are skipped, which makes indexing 0 and 1 below valid.
        if (f.pointers.size() != 2) continue;
        for (const auto& e : f.pointers) {
            downs += e.kind == PK::Down;
            ups += e.kind == PK::Up;
            EXPECT_FLOAT_EQ(e.position.y, 480.0f);
        }
        EXPECT_FLOAT_EQ((f.pointers[0].position.x + f.pointers[1].position.x) / 2, 270.0f);
        // Signed, not absolute: the first event must belong to the left finger, or the span would
        // be negative.
        spans.push_back(f.pointers[1].position.x - f.pointers[0].position.x);
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    // Press and lift alone would give two spans; a third shows that the fingers were also reported
    // in between.
    ASSERT_GE(spans.size(), 3u);
    EXPECT_FLOAT_EQ(spans.back(), 2 * spans.front());
    // Equal neighbours are allowed, since fingers may hold still, for instance while they lift.
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_GE(spans[i], spans[i - 1]);
}

TEST(ScriptPlayer, WaitFollowsTheClockAndFramesCountFrames) {
    ScriptPlayer p(MustParse("wait 1\nframes 5\nscreenshot a.png\n"));
    Played r = Play(p);
    ASSERT_EQ(r.shots.size(), 1u);
    // The wait covers frames 0 to 59, the count frames 60 to 64, and the screenshot is requested
    // in frame 65, which is recorded too.
    EXPECT_EQ(r.frames.size(), 60u + 5u + 1u);
}

TEST(ScriptPlayer, BackKeyIsPressedAndReleasedInOneFrame) {
    ScriptPlayer p(MustParse("key back\nframes 1\n"));
    Played r = Play(p);
    ASSERT_FALSE(r.frames.empty());
    EXPECT_EQ(r.frames[0].keysDown, std::vector<engine::KeyCode>{engine::KeyCode::Escape});
    EXPECT_EQ(r.frames[0].keysUp, std::vector<engine::KeyCode>{engine::KeyCode::Escape});
}

// Press order matters and is compared as it stands: shift must go down before tab for the app to
// see the combination.
TEST(ScriptPlayer, NamedKeysArePressedAndReleasedInAFrameOfTheirOwn) {
    const struct {
        const char* name;
        std::vector<engine::KeyCode> down;
    } cases[] = {
        {"tab", {engine::KeyCode::Tab}},
        {"shift-tab", {engine::KeyCode::LeftShift, engine::KeyCode::Tab}},
        {"enter", {engine::KeyCode::Return}},
        {"space", {engine::KeyCode::Space}},
        {"up", {engine::KeyCode::UpArrow}},
        {"down", {engine::KeyCode::DownArrow}},
        {"left", {engine::KeyCode::LeftArrow}},
        {"right", {engine::KeyCode::RightArrow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPlayer p(MustParse(std::string("key ") + c.name + "\nframes 1\n"));
        Played r = Play(p);
        ASSERT_FALSE(r.frames.empty());
        EXPECT_EQ(r.frames[0].keysDown, c.down);
        std::vector<engine::KeyCode> up;
        // Releases are gathered from the whole run and sorted before comparing, so neither their
        // order nor their frame is prescribed, only that the same keys come up.
        for (const auto& frame : r.frames) up.insert(up.end(), frame.keysUp.begin(), frame.keysUp.end());
        std::vector<engine::KeyCode> down = c.down;
        std::sort(up.begin(), up.end());
        std::sort(down.begin(), down.end());
        EXPECT_EQ(up, down) << "every key pressed is let go";
    }
}

TEST(ScriptPlayer, QuitEndsBeforeTheRestRuns) {
    ScriptPlayer p(MustParse("frames 2\nquit\nscreenshot never.png\n"));
    Played r = Play(p);
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.shots.empty());
    EXPECT_EQ(r.frames.size(), 2u);
}

// The handler's answer has three meanings: nullopt asks to be called again next frame, an empty
// string is success, and other text is an error that stops the script at that line.
TEST(ScriptPlayer, DeviceCallsReachTheHandlerWithTheirArgumentAndWaitWhileItIsNotReady) {
    std::vector<std::pair<std::string, std::string>> calls;
    int notReady = 3;
    // Captures locals by reference while the player stores the handler statically, so it has to be
    // cleared before this test returns.
    ScriptPlayer::SetDeviceCallHandler([&](const std::string& name, const std::string& arg) -> std::optional<std::string> {
        if (notReady-- > 0) return std::nullopt;
        calls.emplace_back(name, arg);
        return name == "Unknown" ? std::optional<std::string>("no entry point named Unknown") : std::string();
    });
    ScriptPlayer p(MustParse("device SaveImagePath /tmp/a picture.png\ndevice ShowCustomRateDialog\ndevice Unknown x\n"));
    Played r = Play(p);
    ScriptPlayer::SetDeviceCallHandler(nullptr);
    // The fourth BeforeFrame makes all three calls, and the last one fails, so that frame is not
    // recorded.
    EXPECT_EQ(r.frames.size(), 3u) << "three frames of waiting for the app";
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{
                         {"SaveImagePath", "/tmp/a picture.png"}, {"ShowCustomRateDialog", ""}, {"Unknown", "x"}}));
    EXPECT_TRUE(p.failed());
    EXPECT_EQ(p.error().line, 3);
}

TEST(ScriptPlayer, DropsAndPicksReachTheirHandlersAndWaitForAPickerToOpen) {
    std::vector<std::string> dropped;
    // The inner optional is the answer given to the picker: a path for `pick PATH`, nullopt for
    // `pick cancel`. The handler's own nullopt result means that no picker is open yet.
    std::vector<std::optional<std::string>> answers;
    int pickerClosed = 2;
    ScriptPlayer::SetDropHandler([&](const std::string& path) -> std::optional<std::string> {
        dropped.push_back(path);
        return std::string();
    });
    ScriptPlayer::SetPickHandler([&](const std::optional<std::string>& path) -> std::optional<std::string> {
        if (pickerClosed-- > 0) return std::nullopt;
        answers.push_back(path);
        return std::string();
    });
    ScriptPlayer p(MustParse("drop /tmp/my photo.png\npick /tmp/b.jpg\npick cancel\n"));
    Played r = Play(p);
    ScriptPlayer::SetDropHandler(nullptr);
    ScriptPlayer::SetPickHandler(nullptr);
    EXPECT_FALSE(p.failed()) << p.error().message;
    EXPECT_EQ(r.frames.size(), 3u) << "two frames of waiting for the picker, then the one that plays the rest";
    // A single entry also shows that waiting on the pick does not run the earlier drop again.
    EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/my photo.png"});
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"/tmp/b.jpg", std::nullopt}));

    // Depends on the handler having been cleared above: with none installed, a pick fails instead
    // of waiting.
    ScriptPlayer none(MustParse("pick cancel\n"));
    Play(none);
    EXPECT_TRUE(none.failed());
    EXPECT_NE(none.error().message.find("no picture picker"), std::string::npos) << none.error().message;
}

// `pause` is true to pause, false to resume and nullopt for no change. `background` takes a frame
// to itself, so `frames 2` fills frames 1 and 2 and the resume comes in frame 3.
TEST(ScriptPlayer, BackgroundAndForegroundPauseAndResumeTheApp) {
    ScriptPlayer p(MustParse("background\nframes 2\nforeground\n"));
    std::vector<std::optional<bool>> pauses;
    // Steps the player by hand because Play does not keep the pause requests.
    for (int i = 0; i < 10 && !p.finished(); ++i) {
        engine::InputEvents ev;
        pauses.push_back(p.BeforeFrame(i / 60.0, 540, 960, ev).pause);
    }
    EXPECT_EQ(pauses, (std::vector<std::optional<bool>>{true, std::nullopt, std::nullopt, false}));
}

// A script that parses but must fail while playing; `shotsFail` makes Play report its screenshots
// as not written.
struct RunFailure {
    const char* name;
    const char* text;
    bool shotsFail;
    int line;
    const char* message;
};

class ScriptPlayerFailures : public ::testing::TestWithParam<RunFailure> {};

// MustParse has to succeed here, which separates these errors from the parser's: whether a touch
// is down is known only once the earlier commands have been played.
TEST_P(ScriptPlayerFailures, StopWithTheLine) {
    const RunFailure& f = GetParam();
    ScriptPlayer p(MustParse(f.text));
    Played r = Play(p, 1000, f.shotsFail);
    EXPECT_TRUE(p.failed());
    EXPECT_EQ(p.error().line, f.line);
    EXPECT_NE(p.error().message.find(f.message), std::string::npos) << p.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScriptPlayerFailures,
    ::testing::Values(RunFailure{"UpWithoutDown", "frames 1\nup 1\n", false, 2, "touch 1 is not down"},
                      RunFailure{"MoveAfterUp", "down 1 5 5\nup 1\nmove 1 6 6\n", false, 3, "not down"},
                      RunFailure{"DownTwice", "down 1 5 5\ndown 1 6 6\n", false, 2, "already down"},
                      RunFailure{"ScreenshotNotWritten", "frames 1\nscreenshot x.png\n", true, 2, "disk full"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
