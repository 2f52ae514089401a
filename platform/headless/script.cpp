/*
 * Turns a run script, one text command per line, into a checked list of commands, then plays that
 * list back as input events and frame requests. Script::Load reads the file and hands its text to
 * Parse, which stops at the first bad line, so a player gets commands whose numbers are already in
 * range. ScriptPlayer::BeforeFrame is called once before each frame and goes through the commands
 * until one needs that frame. A state or screenshot command stays current until StateDone or
 * ScreenshotDone reports how it went. PlayScript is the loop that ties this together for a
 * HeadlessRunner: ask the player, feed the input, step, then write and report.
 */
#include "platform/headless/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/screen.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"
#include "engine/io/utf8.hpp"
#include "platform/headless/headless_runner.hpp"

namespace platform {

namespace {

// The keys a script can press besides back, which goes its own way.
struct ScriptKey {
    std::string_view name;
    engine::KeyCode code;
    // "tab" and "shift-tab" share one key code; this flag alone tells them apart when the press is
    // played.
    bool shift;
};
constexpr ScriptKey kScriptKeys[] = {
    {"tab", engine::KeyCode::Tab, false},      {"shift-tab", engine::KeyCode::Tab, true},
    {"enter", engine::KeyCode::Return, false}, {"space", engine::KeyCode::Space, false},
    {"up", engine::KeyCode::UpArrow, false},   {"down", engine::KeyCode::DownArrow, false},
    {"left", engine::KeyCode::LeftArrow, false}, {"right", engine::KeyCode::RightArrow, false},
};

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid for the whole run; an unknown name gives null, which Parse reports as an unknown key.
const ScriptKey* FindScriptKey(std::string_view name) {
    for (const ScriptKey& k : kScriptKeys)
        if (k.name == name) return &k;
    return nullptr;
}

// Splits on runs of spaces and tabs, so repeated blanks give no empty tokens. The tokens are views
// into the caller's text and must not outlive it.
std::vector<std::string_view> Tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // Trailing blanks leave j equal to i at the end of the text, and this test keeps that
        // empty piece out.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The carriage return is stripped only at the back, where a line from a CRLF file carries it after
// the split at the newline.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole token must be a number: "1.5x" fails because parsing stops before the x. from_chars
// also accepts "inf" and "nan", so the isfinite test is what lets callers rely on plain range
// comparisons.
bool ParseNumber(std::string_view t, double& out) {
    if (t.empty() || t.front() == '+') return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// Whole numbers only: "3.0" fails because parsing stops at the dot, and a value too large for long
// long fails through the error code instead of wrapping.
bool ParseInt(std::string_view t, long long& out) {
    if (t.empty()) return false;
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

// Only the path is lowered, so `wanted` has to be given in lower case. A path that is nothing but
// the extension, such as ".png", is refused because it has no file name before it.
bool EndsWith(std::string_view p, std::string_view wanted) {
    if (p.size() <= wanted.size()) return false;
    std::string ext(p.substr(p.size() - wanted.size()));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == wanted;
}

bool EndsWithPng(std::string_view p) { return EndsWith(p, ".png"); }

// A function-local static is built on first use, so a describer can be installed at any point of
// start-up. SetStateDescriber and WriteState share this one object.
StateDescriber& Describer() {
    static StateDescriber d;
    return d;
}

// The message escaped, and when that is long only its start and end around "...".
std::string ShortPrintable(std::string_view message) {
    // The limits count characters after escaping. A shortened message has at most 160 + 3 + 60 =
    // 223 of them, which stays under kMax.
    constexpr std::size_t kMax = 240, kHead = 160, kTail = 60;
    std::string whole = engine::PrintableText(message);
    if (whole.size() <= kMax) return whole;
    // Head and tail count raw bytes but are measured by their escaped length, so the cut falls
    // between input bytes and not inside an escape sequence. Both loops end before they run out of
    // message, because the whole of it escapes to more than 240 characters.
    std::size_t head = 0, tail = 0;
    while (engine::PrintableText(message.substr(0, head + 1)).size() <= kHead) ++head;
    while (engine::PrintableText(message.substr(message.size() - tail - 1)).size() <= kTail) ++tail;
    return engine::PrintableText(message.substr(0, head)) + "..." +
           engine::PrintableText(message.substr(message.size() - tail));
}

// Holds one line's tokens and the checks the commands share. Each check reports its own failure
// and returns false, so Parse only has to return nullopt.
struct LineParser {
    int line;
    // Views into the script text; Parse copies what a command keeps into strings of its own.
    std::vector<std::string_view> tok;
    ScriptError* error;
    // Parse passes in the canvas in force at this line, so points are checked against the latest
    // `canvas` command above them.
    float canvasWidth = Script::kCanvasWidth, canvasHeight = Script::kCanvasHeight;

    // Always returns false, so a check can fail and report in one return statement. A null `error`
    // just drops the message.
    bool Fail(std::string message) {
        // Lines may hold anything a file can (a binary file given by mistake): the message
        // shows them escaped, and a long one by its start and end.
        if (error) *error = {line, ShortPrintable(message)};
        return false;
    }
    bool Arity(std::size_t n, const char* usage) {
        // tok[0] is the command name, so n arguments mean n + 1 tokens.
        if (tok.size() == n + 1) return true;
        return Fail(std::string("expected ") + usage);
    }
    // Reads tokens i and i + 1 without a bounds check, so Arity has to succeed first; callers
    // ensure that with the order of their || tests.
    bool Coord(std::size_t i, float& x, float& y) {
        double dx = 0, dy = 0;
        if (!ParseNumber(tok[i], dx) || !ParseNumber(tok[i + 1], dy))
            return Fail("coordinates must be numbers, got '" + std::string(tok[i]) + " " + std::string(tok[i + 1]) + "'");
        // The edges count as inside: on the default canvas 1080 1920 is accepted and 1080.5 0 is
        // not.
        if (dx < 0 || dx > canvasWidth || dy < 0 || dy > canvasHeight)
            return Fail("point " + std::string(tok[i]) + " " + std::string(tok[i + 1]) + " lies outside the " +
                        std::to_string(static_cast<int>(canvasWidth)) + " x " +
                        std::to_string(static_cast<int>(canvasHeight)) + " canvas");
        x = static_cast<float>(dx);
        y = static_cast<float>(dy);
        return true;
    }
    // Like Coord, needs Arity to have passed. The range is tested on the long long, before the
    // narrowing to int, so a huge number cannot turn into a valid id.
    bool Id(std::size_t i, int& id) {
        long long v = 0;
        if (!ParseInt(tok[i], v) || v < 0 || v > Script::kMaxTouchId)
            return Fail("touch id must be a whole number from 0 to " + std::to_string(Script::kMaxTouchId) +
                        ", got '" + std::string(tok[i]) + "'");
        id = static_cast<int>(v);
        return true;
    }
};

}  // namespace

// Goes line by line and either returns every command or nothing: the first failure returns nullopt
// and drops those already collected. An empty text gives a valid script with no commands.
std::optional<Script> Script::Parse(std::string_view text, ScriptError* error) {
    Script script;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    float canvasWidth = kCanvasWidth, canvasHeight = kCanvasHeight;
    std::size_t pos = 0;
    // The test is <= so that an empty text, or the empty piece after a final newline, still gets
    // its pass. For "quit\n" the first pass ends at 4 and sets pos to 5, which equals the size;
    // the second pass sees an empty line and leaves the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted too, so reported numbers match what an editor shows.
        ++lineNo;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        LineParser p{lineNo, Tokens(line), error, canvasWidth, canvasHeight};
        ScriptCommand c;
        c.line = lineNo;
        // There is a first token for sure: the line is not empty and Trim left no blank at its
        // front.
        std::string_view name = p.tok[0];
        using K = ScriptCommand::Kind;
        if (name == "wait") {
            c.kind = K::Wait;
            if (!p.Arity(1, "wait SECONDS")) return std::nullopt;
            // ParseNumber has already refused NaN, which would slip through both comparisons.
            if (!ParseNumber(p.tok[1], c.seconds) || c.seconds < 0 || c.seconds > kMaxWaitSeconds) {
                p.Fail("wait needs a number of seconds, 0 or more and at most " + std::to_string(int(kMaxWaitSeconds)) +
                       ", got '" + std::string(p.tok[1]) + "'");
                return std::nullopt;
            }
        } else if (name == "frames") {
            c.kind = K::Frames;
            if (!p.Arity(1, "frames N")) return std::nullopt;
            if (!ParseInt(p.tok[1], c.frames) || c.frames < 0 || c.frames > kMaxFrames) {
                p.Fail("frames needs a whole number, 0 or more and at most " + std::to_string(kMaxFrames) + ", got '" +
                       std::string(p.tok[1]) + "'");
                return std::nullopt;
            }
        } else if (name == "tap") {
            c.kind = K::Tap;
            if (!p.Arity(2, "tap X Y") || !p.Coord(1, c.x, c.y)) return std::nullopt;
        } else if (name == "down" || name == "move") {
            c.kind = name == "down" ? K::Down : K::Move;
            // The order matters: Arity proves that the tokens exist before Id and Coord index
            // them.
            if (!p.Arity(3, name == "down" ? "down ID X Y" : "move ID X Y") || !p.Id(1, c.id) || !p.Coord(2, c.x, c.y))
                return std::nullopt;
        } else if (name == "up") {
            c.kind = K::Up;
            if (!p.Arity(1, "up ID") || !p.Id(1, c.id)) return std::nullopt;
        } else if (name == "pinch") {
            c.kind = K::Pinch;
            if (!p.Arity(3, "pinch X Y FACTOR") || !p.Coord(1, c.x, c.y)) return std::nullopt;
            double f = 0;
            // Zero is refused because it would bring both fingers to the same point; a factor
            // below 1 draws them together.
            if (!ParseNumber(p.tok[3], f) || f <= 0 || f > 20) {
                p.Fail("pinch factor must be a number above 0 and at most 20, got '" + std::string(p.tok[3]) + "'");
                return std::nullopt;
            }
            c.factor = static_cast<float>(f);
        } else if (name == "key") {
            c.kind = K::Key;
            if (!p.Arity(1, "key back|tab|shift-tab|enter|space|up|down|left|right")) return std::nullopt;
            std::string_view k = p.tok[1];
            if (k == "back") {
                // Back changes the kind itself, so `key` and `shift` keep their defaults and the
                // player handles it in a separate case.
                c.kind = K::KeyBack;
            } else if (const ScriptKey* key = FindScriptKey(k)) {
                c.key = key->code;
                c.shift = key->shift;
            } else {
                p.Fail("unknown key '" + std::string(k) +
                       "'; keys are back, tab, shift-tab, enter, space, up, down, left and right");
                return std::nullopt;
            }
        } else if (name == "screenshot") {
            c.kind = K::Screenshot;
            // Taken from the line and not from the tokens, so a path may contain spaces:
            // "screenshot my shots/a.png" gives "my shots/a.png".
            std::string_view path = Trim(line.substr(name.size()));
            if (path.empty()) {
                p.Fail("expected screenshot PATH.png");
                return std::nullopt;
            }
            if (!EndsWithPng(path)) {
                p.Fail("screenshot path must end in .png, got '" + std::string(path) + "'");
                return std::nullopt;
            }
            c.path = std::string(path);
        } else if (name == "canvas") {
            c.kind = K::Canvas;
            if (!p.Arity(2, "canvas WIDTH HEIGHT")) return std::nullopt;
            double w = 0, h = 0;
            // Each side must be from 1 to 100000. The lower bound keeps the divisions in ToScreen
            // away from zero.
            if (!ParseNumber(p.tok[1], w) || !ParseNumber(p.tok[2], h) || w < 1 || h < 1 || w > 100000 || h > 100000) {
                p.Fail("canvas needs a width and a height above 0");
                return std::nullopt;
            }
            // Stored twice on purpose: in the command for the player to apply when it gets there,
            // and in the local variables for checking the points on later lines.
            c.canvasWidth = canvasWidth = static_cast<float>(w);
            c.canvasHeight = canvasHeight = static_cast<float>(h);
        } else if (name == "type") {
            c.kind = K::Type;
            // Everything after the command and one space, spaces inside included.
            c.path = std::string(line.size() > name.size() + 1 ? line.substr(name.size() + 1) : std::string_view());
            // The line was trimmed earlier, so blanks at its end are not typed, while extra ones
            // after the first separator are: "type", two spaces and "a" types a space and an a.
            if (c.path.empty()) {
                p.Fail("expected type TEXT");
                return std::nullopt;
            }
        } else if (name == "open") {
            c.kind = K::Open;
            long long code = 0, index = 0;
            if (!p.Arity(2, "open CATEGORY INDEX")) return std::nullopt;
            if (!ParseInt(p.tok[1], code) || code < 0 || (code >= 100 && code != 100 && code != 200 && code != 300)) {
                p.Fail("open needs a category code: 0 to 99, 100, 200 or 300, got '" + std::string(p.tok[1]) + "'");
                return std::nullopt;
            }
            // The upper bound also makes the cast to int below lossless.
            if (!ParseInt(p.tok[2], index) || index < 0 || index > 1'000'000) {
                p.Fail("open needs a picture index from 0, got '" + std::string(p.tok[2]) + "'");
                return std::nullopt;
            }
            c.category = static_cast<int>(code);
            c.index = static_cast<int>(index);
        } else if (name == "device") {
            c.kind = K::Device;
            // No Arity check here, because the argument may be missing or may hold several words.
            if (p.tok.size() < 2) {
                p.Fail("expected device NAME ARG");
                return std::nullopt;
            }
            c.name = std::string(p.tok[1]);
            if (c.name.size() > 100 || !std::all_of(c.name.begin(), c.name.end(), [](char ch) {
                    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
                })) {
                p.Fail("device needs an entry point name of letters, digits and '_', got '" + c.name + "'");
                return std::nullopt;
            }
            // The argument is the rest of the line after the name and one space, spaces kept.
            const std::string_view rest = Trim(line.substr(name.size()));
            // For "device Foo a  b" rest is "Foo a  b", 8 characters against a name of 3, so the
            // argument starts at 4 and is "a  b". With the name alone the argument is empty.
            c.path = rest.size() > c.name.size() + 1 ? std::string(rest.substr(c.name.size() + 1)) : std::string();
        } else if (name == "drop" || name == "pick") {
            c.kind = name == "drop" ? K::Drop : K::Pick;
            c.path = std::string(Trim(line.substr(name.size())));
            if (c.path.empty()) {
                p.Fail(name == "drop" ? "expected drop PATH" : "expected pick PATH or pick cancel");
                return std::nullopt;
            }
            // Only the exact word cancels. A file of that name needs another spelling of its path,
            // such as "./cancel".
            c.cancel = c.kind == K::Pick && c.path == "cancel";
        } else if (name == "ready") {
            c.kind = K::Ready;
            if (!p.Arity(0, "ready with nothing after it")) return std::nullopt;
        } else if (name == "background" || name == "foreground") {
            c.kind = name == "background" ? K::Background : K::Foreground;
            if (!p.Arity(0, name == "background" ? "background with nothing after it" : "foreground with nothing after it"))
                return std::nullopt;
        } else if (name == "state") {
            c.kind = K::State;
            std::string_view path = Trim(line.substr(name.size()));
            if (path.empty()) {
                p.Fail("expected state PATH.json");
                return std::nullopt;
            }
            if (!EndsWith(path, ".json")) {
                p.Fail("state path must end in .json, got '" + std::string(path) + "'");
                return std::nullopt;
            }
            c.path = std::string(path);
        } else if (name == "quit") {
            c.kind = K::Quit;
            if (!p.Arity(0, "quit with nothing after it")) return std::nullopt;
        } else {
            p.Fail("unknown command '" + std::string(name) + "'");
            return std::nullopt;
        }
        script.commands_.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, ScriptError* error) {
    std::string text;
    try {
        text = engine::ReadFileText(file, kMaxScriptBytes);
    } catch (const engine::StorageError& e) {
        if (error) *error = {0, engine::PrintableText(std::string("cannot read script: ") + e.what())};
        return std::nullopt;
    }
    return Parse(text, error);
}

// Copies the commands, so the player does not depend on the script object living on.
ScriptPlayer::ScriptPlayer(Script script) : commands_(script.commands()) {}

// Scales by the canvas and drawable size in force now, so BeforeFrame has to store the size first.
// With a 1080 x 1920 canvas on 540 x 960 pixels, the point 540 480 becomes 270 240 from the top
// left, which is then converted with the drawable height.
engine::Vector2 ScriptPlayer::ToScreen(float x, float y) const {
    float sx = x / canvasWidth_ * static_cast<float>(width_);
    float syTop = y / canvasHeight_ * static_cast<float>(height_);
    return engine::ScreenPointFromTopLeft(sx, syTop, height_);
}

// Knows only touches made by `down`; the fingers of taps and pinches are not entered in down_.
bool ScriptPlayer::IsDown(int id) const {
    return std::any_of(down_.begin(), down_.end(), [id](const auto& d) { return d.first == id; });
}

void ScriptPlayer::Fail(const ScriptCommand& c, std::string message) {
    // This also makes finished() true, so playing stops with pc_ still on the command that failed.
    failed_ = true;
    error_ = {c.line, std::move(message)};
}

// Clears the progress of the command just done, because each command expects to begin with
// started_ false and stage_ 0. deadline_, remaining_ and tapId_ need no reset: the commands that
// use them set them on their first pass.
void ScriptPlayer::Next() {
    ++pc_;
    started_ = false;
    stage_ = 0;
}

// The answer has three forms: nothing means ask again next frame, an empty string means done, and
// other text is the reason for failure. True comes back only after moving on, which tells the
// caller it may run the next command in the same frame.
bool ScriptPlayer::Waited(const ScriptCommand& c, const std::optional<std::string>& why, const char* notReady) {
    if (!why) {
        // With a limit of 600, the first 600 answers of "not yet" cost a frame each and the next
        // one fails the command.
        if (++stage_ > kOpenWaitFrames) Fail(c, notReady);
        return false;
    }
    if (!why->empty()) {
        Fail(c, *why);
        return false;
    }
    Next();
    return true;
}

// The state command stays current until this call, so a failure is reported with its line. A call
// when nothing is awaited is ignored, otherwise it would skip an unrelated command.
void ScriptPlayer::StateDone(bool ok, const std::string& message) {
    if (!awaitingState_) return;
    awaitingState_ = false;
    if (!ok && pc_ < commands_.size()) Fail(commands_[pc_], message);
    if (!failed_) Next();
}

void SetStateDescriber(StateDescriber describer) { Describer() = std::move(describer); }

bool WriteState(const std::string& path, std::string& error) {
    if (!Describer()) {
        error = "this run has nothing that describes its state";
        return false;
    }
    try {
        // The describer runs before the write begins, so if it throws, the file at `path` is not
        // touched and the exception's text becomes the error.
        engine::WriteFileAtomic(path, Describer()());
        return true;
    } catch (const std::exception& ex) {
        error = ex.what();
        return false;
    }
}

// Works as StateDone does: it moves past the waiting command on success, and on failure leaves it
// current with the error set.
void ScriptPlayer::ScreenshotDone(bool ok, const std::string& message) {
    if (!awaitingShot_) return;
    awaitingShot_ = false;
    if (!ok && pc_ < commands_.size()) Fail(commands_[pc_], message);
    if (!failed_) Next();
}

// Inside the loop, `continue` means the command is done and the next may share this frame, while
// `return f` gives the frame to the host. Several quick commands can thus add their input to one
// frame.
ScriptPlayer::Frame ScriptPlayer::BeforeFrame(double now, int screenWidth, int screenHeight,
                                              engine::InputEvents& ev) {
    using K = ScriptCommand::Kind;
    using PK = engine::PointerEvent::Kind;
    width_ = screenWidth;
    height_ = screenHeight;
    Frame f;
    // A screenshot whose outcome never came back (the frame was not drawn) is taken as done.
    if (awaitingShot_) ScreenshotDone(true);
    // Unlike a screenshot, a state whose outcome was not reported counts as a failure. This has to
    // come before the loop, since pc_ still points at that command.
    if (awaitingState_) StateDone(false, "the state was not written");
    while (!finished()) {
        // The list does not change during play, so this reference stays on the same command even
        // after Next().
        const ScriptCommand& c = commands_[pc_];
        switch (c.kind) {
            case K::Wait:
                // The clock starts when the command is first reached, not when the script does.
                // "wait 0" passes at once without using a frame.
                if (!started_) {
                    started_ = true;
                    deadline_ = now + c.seconds;
                }
                // The small margin absorbs rounding in the clock, which could otherwise cost a
                // wait one frame more.
                if (now + 1e-9 >= deadline_) {
                    Next();
                    continue;
                }
                return f;
            case K::Frames:
                if (!started_) {
                    started_ = true;
                    remaining_ = c.frames;
                }
                // "frames 3" gives up three frames, counting 3, 2, 1; the fourth call finds 0 and
                // goes on to the next command within that frame.
                if (remaining_ == 0) {
                    Next();
                    continue;
                }
                --remaining_;
                return f;
            // Stage 0 puts the finger down, stage 1 holds it until the deadline and lifts it, and
            // stage 2 moves on or adds an empty frame. At 60 frames a second, the 0.1 second hold
            // puts the lift on the sixth frame after the press.
            case K::Tap: {
                if (stage_ == 0) {
                    // Takes the lowest id that no `down` holds, so a tap can happen beside held
                    // fingers: with 0 and 1 held it uses 2. The id is kept in a member because the
                    // lift comes in a later call.
                    tapId_ = 0;
                    while (IsDown(tapId_)) ++tapId_;
                    deadline_ = now + kTapHoldSeconds;
                    ev.pointers.push_back({PK::Down, tapId_, ToScreen(c.x, c.y)});
                    stage_ = 1;
                    return f;
                }
                if (stage_ == 1) {
                    if (now + 1e-9 < deadline_) return f;
                    ev.pointers.push_back({PK::Up, tapId_, ToScreen(c.x, c.y)});
                    stage_ = 2;
                    return f;
                }
                // A tap right after a tap gets a frame without a finger first, so the two are
                // two touches (a double press), never one touch that lifts and lands again.
                if (stage_ == 2 && pc_ + 1 < commands_.size() && commands_[pc_ + 1].kind == K::Tap) {
                    // Stage 3 makes the next call skip this test and move on, so exactly one empty
                    // frame is added.
                    stage_ = 3;
                    return f;
                }
                Next();
                continue;
            }
            case K::Down:
                if (IsDown(c.id)) {
                    Fail(c, "touch " + std::to_string(c.id) + " is already down");
                    return f;
                }
                // The point is remembered because `up` names only an id and has to lift the finger
                // where it last was.
                down_.push_back({c.id, ToScreen(c.x, c.y)});
                ev.pointers.push_back({PK::Down, c.id, down_.back().second});
                // No frame is used up, so two `down` lines in a row put both fingers down in the
                // same frame.
                Next();
                continue;
            case K::Move:
                if (!IsDown(c.id)) {
                    Fail(c, "touch " + std::to_string(c.id) + " is not down");
                    return f;
                }
                for (auto& d : down_)
                    if (d.first == c.id) d.second = ToScreen(c.x, c.y);
                ev.pointers.push_back({PK::Move, c.id, ToScreen(c.x, c.y)});
                Next();
                continue;
            case K::Up:
                if (!IsDown(c.id)) {
                    Fail(c, "touch " + std::to_string(c.id) + " is not down");
                    return f;
                }
                for (auto& d : down_)
                    if (d.first == c.id) ev.pointers.push_back({PK::Up, c.id, d.second});
                // Erased only after the lift event was added, since the event's point is read from
                // this entry.
                std::erase_if(down_, [&](const auto& d) { return d.first == c.id; });
                Next();
                continue;
            case K::Pinch: {
                // Ids 100 and 101 lie above the highest a script may use, so a pinch cannot clash
                // with a finger held by `down`.
                constexpr int a = Script::kMaxTouchId + 1, b = Script::kMaxTouchId + 2;
                auto fingers = [&](float span, PK kind) {
                    ev.pointers.push_back({kind, a, ToScreen(c.x - span, c.y)});
                    ev.pointers.push_back({kind, b, ToScreen(c.x + span, c.y)});
                };
                // Stage 0 sets the fingers down 150 units to either side, and stages 1 to 10 move
                // them evenly to 150 times the factor. For a factor of 2, stage 5 has t = 0.5 and
                // a span of 225, and stage 10 reaches 300.
                if (stage_ <= kPinchFrames) {
                    float t = static_cast<float>(stage_) / kPinchFrames;
                    float span = kPinchHalfSpan * (1.0f + (c.factor - 1.0f) * t);
                    fingers(span, stage_ == 0 ? PK::Down : PK::Move);
                    ++stage_;
                    return f;
                }
                if (stage_ == kPinchFrames + 1) {
                    // Lifts at the span of the last move, so letting go adds no movement of its
                    // own.
                    fingers(kPinchHalfSpan * c.factor, PK::Up);
                    ++stage_;
                    return f;
                }
                Next();
                continue;
            }
            case K::KeyBack:
                // A frame of its own, so two presses in a row are two presses.
                ev.keysDown.push_back(engine::KeyCode::Escape);
                ev.keysUp.push_back(engine::KeyCode::Escape);
                Next();
                return f;
            case K::Key:
                // Each press has a frame of its own; Shift is held across it and let go on the next.
                if (stage_ == 0) {
                    // Shift goes in ahead of the key, so that it is already down when the key
                    // press arrives.
                    if (c.shift) ev.keysDown.push_back(engine::KeyCode::LeftShift);
                    ev.keysDown.push_back(c.key);
                    ev.keysUp.push_back(c.key);
                    stage_ = 1;
                    return f;
                }
                if (c.shift) ev.keysUp.push_back(engine::KeyCode::LeftShift);
                Next();
                continue;
            case K::State:
                // pc_ stays here on purpose: the host reports through StateDone after the frame,
                // and that call moves on.
                awaitingState_ = true;
                f.state = c.path;
                return f;
            case K::Screenshot:
                awaitingShot_ = true;
                f.screenshot = c.path;
                return f;
            case K::Canvas:
                // Applied in script order, matching the canvas Parse used for the lines below.
                // Touches already held keep their points, which are stored in screen coordinates.
                canvasWidth_ = c.canvasWidth;
                canvasHeight_ = c.canvasHeight;
                Next();
                continue;
            case K::Type:
                ev.text += c.path;
                Next();
                return f;
            case K::Open: {
                std::optional<std::string> why =
                    OpenHandler() ? OpenHandler()(c.category, c.index) : std::optional<std::string>("this run cannot open pictures");
                // Not ready yet: giving up the frame lets the app run on, and the handler is asked
                // again with the same arguments before the next one.
                if (!why) {
                    if (++stage_ > kOpenWaitFrames) {
                        Fail(c, "the app did not get ready to open pictures");
                        return f;
                    }
                    return f;  // not ready: try again before the next frame
                }
                if (!why->empty()) {
                    Fail(c, *why);
                    return f;
                }
                Next();
                continue;
            }
            case K::Device: {
                std::optional<std::string> why =
                    DeviceHandler() ? DeviceHandler()(c.name, c.path) : std::optional<std::string>("this run has no device side");
                // The three answers are treated as for `open`, so the handler may be called once a
                // frame until it gives a definite one.
                if (!why) {
                    if (++stage_ > kOpenWaitFrames) {
                        Fail(c, "the app did not get ready for the device side");
                        return f;
                    }
                    return f;
                }
                if (!why->empty()) {
                    Fail(c, *why);
                    return f;
                }
                Next();
                continue;
            }
            case K::Drop:
                if (Waited(c, DropHandler() ? DropHandler()(c.path) : std::optional<std::string>("this run takes no dropped files"),
                           "the app did not get ready to take a dropped file"))
                    continue;
                return f;
            case K::Pick: {
                // An empty optional passed to the handler means cancel, which keeps it apart from
                // any path.
                const std::optional<std::string> answer = c.cancel ? std::nullopt : std::optional<std::string>(c.path);
                if (Waited(c, PickHandler() ? PickHandler()(answer) : std::optional<std::string>("this run has no picture picker"),
                           "no picture picker was opened"))
                    continue;
                return f;
            }
            case K::Ready:
                // Without a handler this test is skipped and the command ends at once, using no
                // frame.
                if (ReadyHandler() && !ReadyHandler()()) {
                    if (++stage_ > kOpenWaitFrames) {
                        Fail(c, "the app did not get past its start-up screens");
                        return f;
                    }
                    return f;
                }
                Next();
                continue;
            case K::Background:
            case K::Foreground:
                // Left unset by the other commands, so a host can tell "no change" from "come
                // back".
                f.pause = c.kind == K::Background;
                Next();
                return f;
            case K::Quit:
                f.quit = true;
                // Jumping to the end makes finished() true, so the commands after `quit` do not
                // run and later calls return an empty frame.
                pc_ = commands_.size();
                return f;
        }
    }
    return f;
}

// The order within a frame is fixed: ask the player, pause or resume, feed the input, step, then
// write the state or screenshot and report it. Reaching maxFrames is no failure, so true does not
// prove that the script ran to its end.
bool PlayScript(HeadlessRunner& runner, ScriptPlayer& player, const ScreenshotFn& screenshot, long long maxFrames) {
    using PK = engine::PointerEvent::Kind;
    for (long long frame = 0; frame < maxFrames && !player.finished(); ++frame) {
        engine::InputEvents ev;
        auto f = player.BeforeFrame(runner.realtime(), engine::Screen::width, engine::Screen::height, ev);
        // Leaves before any input is fed, so events gathered in the same call as a quit or a
        // failure do not reach the runner.
        if (f.quit || player.failed()) break;
        if (f.pause) runner.Pause(*f.pause);
        for (const auto& p : ev.pointers) {
            switch (p.kind) {
                case PK::Down: runner.TouchDown(p.id, p.position.x, p.position.y); break;
                case PK::Move: runner.TouchMove(p.id, p.position.x, p.position.y); break;
                case PK::Up: runner.TouchUp(p.id); break;
                case PK::Cancel: runner.TouchCancel(p.id); break;
            }
        }
        // Presses go in before releases because a scripted key is pressed and let go within one
        // frame.
        for (auto k : ev.keysDown) runner.KeyDown(k);
        for (auto k : ev.keysUp) runner.KeyUp(k);
        if (!ev.text.empty()) runner.TypeText(ev.text);
        runner.Step();
        // Done after the step, so the description covers the input just fed. The report must come
        // before the next BeforeFrame, which takes a missing one as a failure.
        if (f.state) {
            std::string error;
            bool ok = WriteState(*f.state, error);
            player.StateDone(ok, ok ? std::string() : "cannot write state " + *f.state + ": " + error);
        }
        if (f.screenshot) {
            // Serves as the reason when there is no screenshot function, and also when one fails
            // without setting a reason.
            std::string error = "this run draws nothing";
            bool ok = screenshot && screenshot(*f.screenshot, error);
            player.ScreenshotDone(ok, ok ? std::string() : "cannot write screenshot " + *f.screenshot + ": " + error);
        }
    }
    return !player.failed();
}

}  // namespace platform
