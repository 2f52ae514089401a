#pragma once

#include <memory>
#include <string>

namespace engine {

class Node;
class Behaviour;

// Something attached to a node. Components are owned by their node and die with it.
// Every concrete type can be cloned (Node::Instantiate copies subtrees): derive through
// ComponentT<Derived, Base>, which clones with the copy constructor, or override Clone yourself.
// A copied component starts unattached and with a fresh lifecycle.
class Component {
public:
    Component() = default;
    Component(const Component&) {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    Node* node() const { return node_; }
    // The node's transform lives on the node itself; this reads like the familiar `transform`.
    Node& transform() const { return *node_; }
    const std::string& name() const;

    // Shortcuts to the owning node's lookups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual Behaviour* AsBehaviour() { return nullptr; }
    // Readable type name for diagnostics.
    std::string typeName() const;

    // True once Destroy was called on it or on its node (it goes at the end of the frame).
    bool isPendingDestroy() const { return pendingDestroy_; }

private:
    friend class Node;
    friend class Engine;
    friend struct NodeAccess;
    Node* node_ = nullptr;
    bool pendingDestroy_ = false;
};

template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
