#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.hpp"

namespace engine {

// The roots of one loaded (or loading) scene. Scenes are owned by the engine; a single-mode load
// replaces every scene except the one holding nodes marked DontDestroyOnLoad.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Roots of a scene still being built in the background are not showing yet.
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<Node*> GetRootNodes() const {
        std::vector<Node*> out;
        for (const auto& r : roots_) out.push_back(r.get());
        return out;
    }
    // A root by name, or null.
    Node* FindRoot(std::string_view rootName) const {
        for (const auto& r : roots_)
            if (r->name == rootName) return r.get();
        return nullptr;
    }

private:
    friend class Node;
    friend class Engine;
    friend class SceneManager;
    friend struct NodeAccess;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
