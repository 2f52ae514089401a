/*
 * Passes messages for the user to an installed callback and looks up their text by number, with a
 * fallback. A notice given to TellWhenShown before a callback exists is held until SetShower
 * installs one.
 */
#include "app/data/user_notice.hpp"

#include "engine/core/log.hpp"

namespace app {

namespace {

UserNotice::Shower& Slot() {
    static UserNotice::Shower shower;
    return shower;
}

std::function<std::string()>& Waiting() {
    static std::function<std::string()> waiting;
    return waiting;
}

}  // namespace

void UserNotice::TellWhenShown(std::function<std::string()> text) {
    if (!text) return;
    if (Slot()) {
        Tell(text());
        return;
    }
    engine::Log::Warn("to tell the user once the interface is up: {}", text());
    // There is one slot: a later notice replaces the one waiting. The function is kept, not its
    // text, so the wording is worked out again when shown.
    Waiting() = std::move(text);
}

void UserNotice::Tell(const std::string& text) {
    engine::Log::Warn("told the user: {}", text);
    if (Slot()) Slot()(text);
}

void UserNotice::SetShower(Shower shower) {
    Slot() = std::move(shower);
    if (Slot() && Waiting()) {
        const std::function<std::string()> text = std::move(Waiting());
        // Emptied before telling, as a moved-from std::function has no specified state and could
        // be told again.
        Waiting() = nullptr;
        Tell(text());
    }
}

namespace {
UserNotice::Texts& TextsSlot() {
    static UserNotice::Texts texts;
    return texts;
}
}  // namespace

std::string UserNotice::Text(int number, const char* fallback) {
    const Texts& texts = TextsSlot();
    std::string text = texts ? texts(number) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

void UserNotice::SetTexts(Texts texts) { TextsSlot() = std::move(texts); }

}  // namespace app
