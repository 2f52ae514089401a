#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

// The listeners a press calls, in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const {
        // A listener may add or remove listeners; the press goes to those present when it began.
        const auto listeners = listeners_;
        for (const auto& fn : listeners) fn();
    }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

// A pressable control of the interface.
class Button : public ComponentT<Button> {
public:
    ButtonClickedEvent onClick;
};

}  // namespace engine
