#pragma once

#include <string>
#include <string_view>

#include "engine/core/node.hpp"

namespace engine {

// A widget's reference to a component on another node that stays right in copies made with
// Node::Instantiate. A target inside the owner's subtree or on one of its ancestors is kept as a
// name path ("Viewport/Content", "..", ".") and looked up each time, so a copy finds its own
// part or the same group above it; any other target is kept as a plain pointer, which must
// outlive the owner.
template <class T>
class NodeRef {
public:
    void Set(const Node* owner, T* target) {
        path_.clear();
        direct_ = nullptr;
        if (!target) return;
        Node* t = target->node();
        if (owner && t) path_ = PathFrom(*owner, *t);
        if (path_.empty()) direct_ = target;
    }
    // A path written by hand (layout files): "." for the owner, "A/B" below it, ".." upwards.
    void SetPath(std::string path) {
        path_ = std::move(path);
        direct_ = nullptr;
    }
    T* Get(const Node* owner) const {
        if (path_.empty()) return direct_;
        Node* n = Resolve(owner, path_);
        return n ? n->GetComponent<T>() : nullptr;
    }
    bool empty() const { return path_.empty() && !direct_; }
    const std::string& path() const { return path_; }

    static Node* Resolve(const Node* owner, std::string_view path) {
        if (!owner) return nullptr;
        Node* n = const_cast<Node*>(owner);
        while (path.starts_with("..")) {
            n = n->parent();
            if (!n) return nullptr;
            path.remove_prefix(2);
            if (path.starts_with("/")) path.remove_prefix(1);
        }
        if (path.empty() || path == ".") return n;
        return n->Find(path);
    }

private:
    static std::string PathFrom(const Node& owner, const Node& target) {
        if (&owner == &target) return ".";
        std::string down;
        for (const Node* n = &target; n; n = n->parent()) {
            if (n == &owner) return down;
            down = down.empty() ? n->name : n->name + "/" + down;
        }
        std::string up;
        for (const Node* n = owner.parent(); n; n = n->parent()) {
            up += up.empty() ? ".." : "/..";
            if (n == &target) return up;
        }
        return {};
    }
    T* direct_ = nullptr;
    std::string path_;
};

}  // namespace engine
