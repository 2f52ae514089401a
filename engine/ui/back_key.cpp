/*
 * Keeps one process-wide list of back key handlers in the order they registered, so the last entry
 * is the newest and takes each press; a handle holds only an id, by which Reset removes its entry.
 */
#include "engine/ui/back_key.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Listener {
    std::uint64_t id;
    BackKey::Handler handler;
};

std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

// Starts at 1 because a handle with id 0 listens to nothing.
std::uint64_t nextId = 1;

}  // namespace

BackKey::Handle& BackKey::Handle::operator=(Handle&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void BackKey::Handle::Reset() {
    if (id_ == 0) return;
    std::erase_if(Listeners(), [id = id_](const Listener& l) { return l.id == id; });
    id_ = 0;
}

BackKey::Handle BackKey::Listen(Handler handler) {
    const std::uint64_t id = nextId++;
    Listeners().push_back({id, std::move(handler)});
    return Handle(id);
}

bool BackKey::Dispatch() {
    auto& all = Listeners();
    if (all.empty()) return false;
    // A copy: the handler may start or stop listeners (a screen opens, another closes).
    Handler newest = all.back().handler;
    // An empty handler still uses up the press.
    if (newest) newest();
    return true;
}

int BackKey::listeners() { return static_cast<int>(Listeners().size()); }

}  // namespace engine
