#pragma once

#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

// The loader screen that covers every (re)build of the main scene.
class LoaderController : public engine::BehaviourT<LoaderController>, public engine::InstanceSlot<LoaderController> {
public:
    static constexpr engine::Instance<LoaderController> loaderController{};

    LoaderController() = default;
    LoaderController(const LoaderController& other) : engine::BehaviourT<LoaderController>(other), engine::InstanceSlot<LoaderController>(other), scenePath(other.scenePath) {}

    // The scene to load after the loader scene.
    std::string scenePath;

    // Entry point: shows the loader and builds `path` anew.
    void ActivateScene(const std::string& path) { scenePath = path; }
};

}  // namespace app
