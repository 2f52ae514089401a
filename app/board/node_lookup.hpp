#pragma once

#include <string_view>

#include "engine/core/node.hpp"

namespace app {

// The first node named `name` below `from` (depth first, inactive ones included), or null.
inline engine::Node* FindDescendant(const engine::Node* from, std::string_view name) {
    if (!from) return nullptr;
    for (const auto& child : from->children()) {
        if (child->name == name) return child.get();
        if (engine::Node* found = FindDescendant(child.get(), name)) return found;
    }
    return nullptr;
}

template <class T>
T* FindComponentNamed(const engine::Node* from, std::string_view name) {
    engine::Node* n = FindDescendant(from, name);
    return n ? n->GetComponent<T>() : nullptr;
}

}  // namespace app
