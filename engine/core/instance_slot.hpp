#pragma once

#include <cstddef>

namespace engine {

template <class T>
class Instance;

// Base of every controller that is reachable through a process-wide slot. The slot is set when
// an object is constructed or copied and cleared when that object is destroyed, so a controller
// never writes this by hand:
//
//     class PixelArt : public engine::BehaviourT<PixelArt>, public engine::InstanceSlot<PixelArt> {
//     public:
//         static constexpr engine::Instance<PixelArt> pixelArt{};
//     };
//
// The slot keeps the base pointer and converts to T* only when read, by which time the object is
// complete; converting `this` to T* inside this constructor would name an object whose dynamic
// type is not T yet.
template <class T>
class InstanceSlot {
protected:
    InstanceSlot() { current_ = this; }
    InstanceSlot(const InstanceSlot&) { current_ = this; }
    InstanceSlot& operator=(const InstanceSlot&) { return *this; }
    ~InstanceSlot() {
        if (current_ == this) current_ = nullptr;
    }

private:
    friend class Instance<T>;
    static inline InstanceSlot* current_ = nullptr;
};

// The named slot of T (`PixelArt::pixelArt`): reads like a T* that is null when no object exists.
template <class T>
class Instance {
public:
    constexpr Instance() = default;

    T* get() const {
        InstanceSlot<T>* base = InstanceSlot<T>::current_;
        return base ? static_cast<T*>(base) : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return InstanceSlot<T>::current_ != nullptr; }

    friend bool operator==(const Instance& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Instance& a, const T* p) { return a.get() == p; }
};

}  // namespace engine
