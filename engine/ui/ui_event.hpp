#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

// A list of callbacks a widget raises: onClick, onValueChanged and the like.
// Listeners run in the order they were added. A listener may add or remove listeners (or clear
// the list) while the event is being raised: removals take effect at once, additions from the
// next Invoke on, so one raise never calls a listener twice or one that was removed.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        if (!fn) return 0;
        int id = ++nextId_;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.fn = nullptr;
        Compact();
    }
    std::size_t listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e.fn ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        DispatchScope busy;
        ++depth_;
        std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!entries_[i].fn) continue;
            Listener fn = entries_[i].fn;  // a copy: the listener may clear the list under us
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
