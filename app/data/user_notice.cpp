/*
 * Logs each message and hands it to the installed shower, if there is one.
 */
#include "app/data/user_notice.hpp"

#include "engine/core/log.hpp"

namespace app {

namespace {

UserNotice::Shower& Slot() {
    static UserNotice::Shower shower;
    return shower;
}

}  // namespace

void UserNotice::Tell(const std::string& text) {
    engine::Log::Warn("told the user: {}", text);
    // Calling an empty std::function would throw.
    if (Slot()) Slot()(text);
}

void UserNotice::SetShower(Shower shower) { Slot() = std::move(shower); }

}  // namespace app
