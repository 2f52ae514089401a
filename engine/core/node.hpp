#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Scene;

// An object of the scene: a name, an active flag, a parent, ordered children, a transform and
// components. Children are owned by their parent and roots by their scene, so a Node* stays valid
// until the node is destroyed; Destroy takes effect at the end of the frame, which makes it safe
// to destroy, create, move and (de)activate nodes from inside any callback.
//
// "Showing" (activeInHierarchy) means the node and all its ancestors are active and it lies in a
// loaded scene. A node made with CreateDetached belongs to no scene and shows nothing until it is
// attached.
class Node {
private:
    Vector3 localPosition_;
    Vector3 localScale_ = Vector3::one();
    Vector3 localEulerAngles_;

public:
    std::string name;
    // The local transform, read-only here: the setters below tell cached draw lists it moved.
    const Vector3& localPosition = localPosition_;
    const Vector3& localScale = localScale_;
    const Vector3& localEulerAngles = localEulerAngles_;  // degrees; 2D content uses z only

    explicit Node(std::string nodeName = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Creation. With no parent the node becomes a root of the scene being built, or of the active scene.
    static Node* Create(std::string name = "Node", Node* parent = nullptr);
    static std::unique_ptr<Node> CreateDetached(std::string name = "Node");
    // Gives a detached subtree a place; Awake/OnEnable run for whatever now shows.
    static Node* Attach(std::unique_ptr<Node> node, Node* parent = nullptr);
    // Copies a subtree with all its components (see Component::Clone). The copy keeps names and
    // active flags and starts its lifecycle fresh.
    static Node* Instantiate(const Node& original, Node* parent = nullptr);

    // Deferred to the end of the frame: OnDisable (children first) and OnDestroy run then and the
    // node leaves the tree. Null is ignored, and so is a second call.
    static void Destroy(Node* node);
    static void Destroy(Component* component);
    // The node's root (and so its whole tree) survives single-mode scene loads.
    static void DontDestroyOnLoad(Node* node);
    // "Root/Child/Grandchild" across every loaded scene, inactive nodes included.
    static Node* FindInScenes(std::string_view path);

    // Activation.
    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return showing_; }
    bool isPendingDestroy() const { return pendingDestroy_; }

    // Hierarchy.
    Node* parent() const { return parent_; }
    Node* root();
    const Node* root() const { return const_cast<Node*>(this)->root(); }
    Scene* scene() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;  // null (and a warning) when out of range
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Relative path of names below this node, "A/B"; an empty segment never matches. Null if absent.
    Node* Find(std::string_view path) const;
    // Moves the node under newParent (null: a root of the active scene), as last child. With
    // keepWorld the world position, rotation and scale stay; otherwise the local values stay.
    void SetParent(Node* newParent, bool keepWorld = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // True when other is this node or one of its ancestors.
    bool IsChildOf(const Node& other) const;
    std::string path() const;

    // Transform.
    void SetLocalPosition(const Vector3& v);
    void SetLocalScale(const Vector3& v);
    void SetLocalEulerAngles(const Vector3& v);
    Matrix4x4 localMatrix() const { return Matrix4x4::TRS(localPosition, localEulerAngles, localScale); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 position() const { return localToWorldMatrix().GetTranslation(); }
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const;  // sum of local angles up the chain (2D rotation)
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }

    // Components. Lookups skip components already marked for destruction.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        AttachComponent(std::move(c));
        return p;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // This node first, then descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !showing_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (const auto& ch : children_)
            if (T* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* p = n->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Change tracking for caches built from the tree (draw lists). changeStamp() is the moment
    // something at or below this node last changed: its transform, whether it shows, the order of
    // its children. structureVersion() moves whenever nodes or components join or leave a tree,
    // change parent or are marked for destruction, anywhere. Both only grow.
    std::uint64_t changeStamp() const { return changeStamp_; }
    static std::uint64_t structureVersion() { return structureVersion_; }
    static std::uint64_t lastChangeStamp() { return changeCounter_; }
    // Stamps this node and its ancestors with a fresh change stamp. The setters here do it; a
    // component whose own state decides what the tree draws (its enabled flag, a rectangle's
    // size) calls it when that changes.
    void MarkChanged();

private:
    friend class Engine;
    friend class SceneManager;
    friend struct NodeAccess;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !showing_) return;
        for (const auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        for (const auto& ch : children_) ch->template CollectInChildren<T>(out, includeInactive);
    }

    static void MarkStructureChanged() { ++structureVersion_; }

    bool ShouldShow() const;
    void RefreshShowing();
    std::unique_ptr<Node> Detach();
    std::vector<std::unique_ptr<Node>>& Siblings();
    std::unique_ptr<Node> CloneTree() const;

    bool activeSelf_ = true;
    bool showing_ = false;
    bool pendingDestroy_ = false;
    bool dying_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t changeStamp_ = 0;
    static inline std::uint64_t changeCounter_ = 0;
    static inline std::uint64_t structureVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_ ? node_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
