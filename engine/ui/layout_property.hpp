#pragma once

#include <ostream>
#include <type_traits>
#include <utility>

#include "engine/ui/layout_rebuilder.hpp"

namespace engine {

// A widget field that reads and assigns like a plain value (`label->text = "Hi"`) and asks for a
// new layout when an assignment changes it, because sizes depend on it.
template <class T>
class LayoutProperty {
public:
    LayoutProperty() = default;
    LayoutProperty(T v) : value_(std::move(v)) {}  // NOLINT: reads like the plain field it stands for
    LayoutProperty& operator=(T v) {
        if (!(v == value_)) {
            value_ = std::move(v);
            LayoutRebuilder::MarkDirty();
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_assignable_v<T&, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
                                                !std::is_same_v<std::decay_t<U>, LayoutProperty>>>
    LayoutProperty& operator=(U&& v) {
        return *this = T(std::forward<U>(v));
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT
    // Pointer-like values (shared_ptr) reach their target; others their members.
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>)
            return value_;
        else if constexpr (requires { value_.operator->(); })
            return value_.operator->();
        else
            return &value_;
    }
    explicit operator bool() const
        requires requires(const T& t) { static_cast<bool>(t); }
    {
        return static_cast<bool>(value_);
    }

    friend bool operator==(const LayoutProperty& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const LayoutProperty& a, const LayoutProperty& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& os, const LayoutProperty& p)
        requires requires(std::ostream& o, const T& t) { o << t; }
    {
        return os << p.value_;
    }

private:
    T value_{};
};

}  // namespace engine
