#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Every live object of one kind in creation order, for renderers, ray casts and the like that
// walk thousands of them each frame. Removal leaves a hole so walks stay valid while callbacks
// destroy things; holes are squeezed out, keeping the order, on a later add.
//
// The slot an object holds in its registry. Copies start unregistered, so a copied object (a
// component cloned with its node) registers itself anew.
struct RegistrySlot {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t value = kNone;
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

// T keeps its own slot: a public or befriended `RegistrySlot registrySlot_` member.
template <class T>
class PartRegistry {
public:
    void Add(T* item) {
        if (holes_ > 64 && holes_ * 2 > items_.size() && walking_ == 0) Compact();
        item->registrySlot_.value = items_.size();
        items_.push_back(item);
        ++version_;
    }
    void Remove(T* item) {
        std::size_t s = item->registrySlot_.value;
        if (s == RegistrySlot::kNone || s >= items_.size() || items_[s] != item) return;
        items_[s] = nullptr;
        item->registrySlot_.value = RegistrySlot::kNone;
        ++holes_;
        ++version_;
    }

    // Calls fn(T&) for each live item in creation order; items added during the walk are skipped.
    template <class F>
    void ForEach(F&& fn) const {
        ++walking_;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* p = items_[i]) fn(*p);
        --walking_;
    }

    std::size_t size() const { return items_.size() - holes_; }
    // Moves whenever something is added or removed.
    std::uint64_t version() const { return version_; }
    // Raw slots, nulls included, for tight loops.
    const std::vector<T*>& slots() const { return items_; }

private:
    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < items_.size(); ++r)
            if (T* p = items_[r]) {
                p->registrySlot_.value = w;
                items_[w++] = p;
            }
        items_.resize(w);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::size_t holes_ = 0;
    std::uint64_t version_ = 0;
    mutable int walking_ = 0;
};

}  // namespace engine
