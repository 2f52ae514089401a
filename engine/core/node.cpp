/*
 * Keeps the node tree: creation, cloning, reparenting, lookup, transforms, and the showing state
 * that drives behaviour callbacks. A parent owns its children through unique_ptr, a scene owns its
 * roots, and a detached tree belongs to whoever holds its pointer; raw Node pointers handed out
 * here own nothing. scene_ is set on roots, so a child finds its scene by walking up. Attach and
 * SetParent link the node first, then call MarkStructureChanged and MarkChanged, and finish with
 * RefreshShowing, which reads the new links. Destroy marks and queues its target instead of
 * deleting it at once.
 */
#include "engine/core/node.hpp"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/engine_internals.hpp"

namespace engine {

const std::string& Component::name() const {
    static const std::string none;
    return node_ ? node_->name : none;
}

std::string Component::typeName() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : raw;
    std::free(d);
    return out;
}

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
    MarkStructureChanged();
    // Children go before this node's components, mirroring the order of OnDestroy.
    children_.clear();
    components_.clear();
}

Node* Node::Create(std::string nodeName, Node* parent) { return Attach(CreateDetached(std::move(nodeName)), parent); }

std::unique_ptr<Node> Node::CreateDetached(std::string nodeName) { return std::make_unique<Node>(std::move(nodeName)); }

// Takes ownership and returns a borrowed pointer. Without a parent the node becomes a root of the
// world's creation scene; SetParent(nullptr) uses the active scene instead.
Node* Node::Attach(std::unique_ptr<Node> node, Node* parent) {
    if (!node) return nullptr;
    Node* p = node.get();
    if (parent) {
        node->parent_ = parent;
        parent->children_.push_back(std::move(node));
        // As a parent owns its children, a node added under one marked for destruction is marked
        // as well.
        if (parent->pendingDestroy_) NodeAccess::MarkPending(*p);
    } else {
        Scene* s = World().CreationScene();
        node->scene_ = s;
        s->roots_.push_back(std::move(node));
    }
    MarkStructureChanged();
    p->MarkChanged();
    p->RefreshShowing();
    return p;
}

Node* Node::Instantiate(const Node& original, Node* parent) { return Attach(original.CloneTree(), parent); }

// Returns a detached copy without parent or scene. showing_ is not copied; Attach works it out
// once the copy is linked. Components and children already marked for destruction are left out, as
// are components whose Clone returns null.
std::unique_ptr<Node> Node::CloneTree() const {
    auto n = std::make_unique<Node>(name);
    n->localPosition_ = localPosition_;
    n->localScale_ = localScale_;
    n->localEulerAngles_ = localEulerAngles_;
    n->activeSelf_ = activeSelf_;
    for (const auto& c : components_) {
        if (c->pendingDestroy_) continue;
        if (auto copy = c->Clone()) n->AttachComponent(std::move(copy));
    }
    for (const auto& ch : children_) {
        if (ch->pendingDestroy_) continue;
        auto cn = ch->CloneTree();
        cn->parent_ = n.get();
        n->children_.push_back(std::move(cn));
    }
    return n;
}

void Node::Destroy(Node* node) {
    if (!node || node->pendingDestroy_) return;
    if (!node->parent_ && !node->scene_) {
        Log::Warn("Destroy of detached node {} ignored: its owner deletes it", node->name);
        return;
    }
    NodeAccess::MarkPending(*node);
    MarkStructureChanged();
    World().destroyNodes.push_back(node);
}

void Node::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
    MarkStructureChanged();
    World().destroyComponents.push_back(component);
}

void Node::DontDestroyOnLoad(Node* node) {
    if (!node) return;
    Node* r = node->root();
    auto& w = World();
    if (!r->scene_) {
        Log::Warn("DontDestroyOnLoad of detached node {} ignored", r->name);
        return;
    }
    if (r->scene_ == w.persistent) return;
    auto owned = r->Detach();
    owned->scene_ = w.persistent;
    w.persistent->roots_.push_back(std::move(owned));
    MarkStructureChanged();
    r->RefreshShowing();
}

Node* Node::FindInScenes(std::string_view p) {
    if (!Engine::current()) return nullptr;
    auto slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    for (const auto& s : World().scenes) {
        if (!s->loaded_) continue;
        for (const auto& r : s->roots_) {
            // Roots may share a name, so a root without the rest of the path does not end the
            // search. For "A/B/C", first is "A" and rest is "B/C".
            if (r->name != first || r->pendingDestroy_) continue;
            if (rest.empty()) return r.get();
            if (Node* f = r->Find(rest)) return f;
        }
    }
    return nullptr;
}

bool Node::ShouldShow() const {
    if (!activeSelf_ || dying_) return false;
    // The parent's flag already sums up its ancestors, so one level is enough; it must therefore
    // be current before a child is evaluated.
    if (parent_) return parent_->showing_;
    return scene_ && scene_->loaded_;
}

// Gives this node and its ancestors the same new stamp. An unchanged stamp thus means no marked
// change at the node or below it; descendants are not stamped when an ancestor moves.
void Node::MarkChanged() {
    const std::uint64_t stamp = ++changeCounter_;
    for (Node* n = this; n; n = n->parent_) n->changeStamp_ = stamp;
}

void Node::RefreshShowing() {
    bool want = ShouldShow();
    if (want == showing_) return;
    MarkChanged();
    if (want) {
        // Mark the whole newly shown part first, then wake parent before children.
        std::vector<Node*> list;
        auto collect = [&](auto&& self, Node* n) -> void {
            n->showing_ = true;
            list.push_back(n);
            for (auto& ch : n->children_)
                if (ch->activeSelf_ && !ch->dying_ && !ch->showing_) self(self, ch.get());
        };
        collect(collect, this);
        for (Node* n : list) {
            // Shown may run code that adds components or hides this node, so the loop uses an
            // index, rereads the size and stops when showing_ drops.
            for (std::size_t i = 0; i < n->components_.size() && n->showing_; ++i)
                if (Behaviour* b = n->components_[i]->AsBehaviour()) b->Shown();
        }
    } else {
        std::vector<Node*> list;
        // Children are listed before their parent, the reverse of waking. The flags are cleared
        // before the first Hidden call, so a handler sees the whole part as hidden.
        auto collect = [&](auto&& self, Node* n) -> void {
            for (auto& ch : n->children_)
                if (ch->showing_) self(self, ch.get());
            n->showing_ = false;
            list.push_back(n);
        };
        collect(collect, this);
        for (Node* n : list) {
            for (std::size_t i = 0; i < n->components_.size(); ++i)
                if (Behaviour* b = n->components_[i]->AsBehaviour()) b->Hidden(true);
        }
    }
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshShowing();
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Warn("GetChild({}) out of range on {} with {} children", index, path(), childCount());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)].get();
}

// Takes the first live child that matches each segment and does not backtrack: with two children
// named "a", "a/b" is looked up under the first. An empty segment, as in "a//b" or "a/", gives
// null.
Node* Node::Find(std::string_view p) const {
    const Node* cur = this;
    if (p.empty()) return nullptr;
    while (cur) {
        auto slash = p.find('/');
        std::string_view seg = p.substr(0, slash);
        if (seg.empty()) return nullptr;
        const Node* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name == seg && !ch->pendingDestroy_) {
                next = ch.get();
                break;
            }
        if (slash == std::string_view::npos) return const_cast<Node*>(next);
        cur = next;
        p = p.substr(slash + 1);
    }
    return nullptr;
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() { return parent_ ? parent_->children_ : scene_->roots_; }

std::unique_ptr<Node> Node::Detach() {
    if (!parent_ && !scene_) return nullptr;
    auto& v = Siblings();
    auto it = std::find_if(v.begin(), v.end(), [this](const auto& p) { return p.get() == this; });
    // The pointer is moved out before erase, which would otherwise delete this node. The caller
    // must keep the result alive.
    std::unique_ptr<Node> out = std::move(*it);
    // The old parent's subtree lost this node.
    if (parent_) parent_->MarkChanged();
    MarkStructureChanged();
    v.erase(it);
    parent_ = nullptr;
    scene_ = nullptr;
    return out;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    // Null for both parents means either a root, which is already in place, or a detached node,
    // which goes on to the warning below.
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: {} cannot go under its own descendant {}", path(), newParent->path());
        return;
    }
    // World values are worked out from the ancestors, so they are read before Detach clears
    // parent_.
    Vector3 worldPos = position(), worldScale = lossyScale(), worldEuler = eulerAngles();
    std::unique_ptr<Node> self = Detach();
    if (!self) {
        Log::Warn("SetParent of detached node {} ignored; use Node::Attach", name);
        return;
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        if (newParent->pendingDestroy_) NodeAccess::MarkPending(*this);
    } else {
        scene_ = World().active;
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. A parent scale of 0
        // cannot be divided out, so the world value is kept.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        // eulerAngles() adds up the angles along the chain, so subtracting the parent's sum gives
        // the same total back.
        localEulerAngles_ = worldEuler - (newParent ? newParent->eulerAngles() : Vector3::zero());
    }
    MarkStructureChanged();
    MarkChanged();
    RefreshShowing();
}

int Node::GetSiblingIndex() const {
    if (!parent_ && !scene_) return 0;
    auto& v = const_cast<Node*>(this)->Siblings();
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& v = Siblings();
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    if (from == to) return;
    auto owned = std::move(v[static_cast<std::size_t>(from)]);
    v.erase(v.begin() + from);
    // The index counts places after the removal: moving A to 2 in [A, B, C] leaves [B, C], and
    // inserting at 2 gives [B, C, A].
    v.insert(v.begin() + to, std::move(owned));
    MarkChanged();
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsChildOf(const Node& other) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &other) return true;
    return false;
}

std::string Node::path() const {
    std::string p = name;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
    return p;
}

Matrix4x4 Node::localToWorldMatrix() const {
    Matrix4x4 m = localMatrix();
    // Each ancestor multiplies from the left, so a point passes through the node's own matrix
    // first and the root's last.
    for (const Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
    return m;
}

void Node::SetPosition(Vector3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

void Node::SetLocalPosition(const Vector3& v) {
    if (v == localPosition_) return;
    localPosition_ = v;
    MarkChanged();
}

void Node::SetLocalScale(const Vector3& v) {
    if (v == localScale_) return;
    localScale_ = v;
    MarkChanged();
}

void Node::SetLocalEulerAngles(const Vector3& v) {
    if (v == localEulerAngles_) return;
    localEulerAngles_ = v;
    MarkChanged();
}

// Multiplies the scales per axis and disregards rotations: 2 under 3 gives 6.
Vector3 Node::lossyScale() const {
    Vector3 s = localScale;
    for (const Node* n = parent_; n; n = n->parent_) s = Vector3::Scale(s, n->localScale);
    return s;
}

Vector3 Node::eulerAngles() const {
    Vector3 e = localEulerAngles;
    for (const Node* n = parent_; n; n = n->parent_) e += n->localEulerAngles;
    return e;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    // node_ is set before Register and Shown, so the behaviour already knows its node when they
    // run. A node already showing calls Shown here, since RefreshShowing acts on changes of state.
    c->node_ = this;
    c->pendingDestroy_ = pendingDestroy_;
    components_.push_back(std::move(component));
    MarkStructureChanged();
    MarkChanged();
    if (Behaviour* b = c->AsBehaviour()) {
        World().Register(b);
        if (showing_) b->Shown();
    }
    return c;
}

}  // namespace engine
