#pragma once

#include <cstdint>

namespace engine {

// A plain field whose real changes move a counter, so a cache built from many such fields (the
// shared draw list) can tell in one comparison that it is stale. Reads and writes look like the
// plain value: `part->enabled = false; if (part->enabled) ...`.
template <class T, std::uint64_t& Counter>
class Watched {
public:
    Watched(const T& value = T{}) : value_(value) {}  // NOLINT: reads like the plain field
    Watched(const Watched&) = default;
    Watched& operator=(const Watched& other) { return *this = other.value_; }
    Watched& operator=(const T& value) {
        if (!(value_ == value)) {
            value_ = value;
            ++Counter;
        }
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT
    const T& get() const { return value_; }

private:
    T value_;
};

}  // namespace engine
