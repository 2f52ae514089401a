#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace app {

// The loader screen that covers every (re)build of the main scene.
class LoaderController : public engine::BehaviourT<LoaderController> {
public:
    static inline LoaderController* loaderController = nullptr;

    LoaderController() { loaderController = this; }
    LoaderController(const LoaderController& other) : engine::BehaviourT<LoaderController>(other), scenePath(other.scenePath) { loaderController = this; }
    ~LoaderController() override {
        if (loaderController == this) loaderController = nullptr;
    }

    // The scene to load after the loader scene.
    std::string scenePath;

    // Entry point: shows the loader and builds `path` anew.
    void ActivateScene(const std::string& path) { scenePath = path; }
};

}  // namespace app
