#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The device back key (Escape on a desktop) reaches the app once a frame, here: the event
// system's key dispatch hands each press to the newest handler. Behaviours hold a Handle for as
// long as they listen (enabled), so whichever of them is up takes the press, and one press is
// one step back however many listen.
class BackKey {
public:
    using Handler = std::function<void()>;

    // Listens while it lives; moving it moves the listening. A copy (a copied behaviour)
    // listens to nothing until it listens itself.
    class Handle {
    public:
        Handle() = default;
        Handle(Handle&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Handle& operator=(Handle&& other) noexcept;
        Handle(const Handle&) {}
        Handle& operator=(const Handle&) { return *this; }
        ~Handle() { Reset(); }
        void Reset();
        explicit operator bool() const { return id_ != 0; }

    private:
        friend class BackKey;
        explicit Handle(std::uint64_t id) : id_(id) {}
        std::uint64_t id_ = 0;
    };

    static Handle Listen(Handler handler);
    // Gives one press to the newest handler; false when nobody listens.
    static bool Dispatch();
    static int listeners();
};

}  // namespace engine
