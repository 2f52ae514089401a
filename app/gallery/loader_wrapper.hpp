#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/instance_slot.hpp"

namespace app {

class LoaderController;

// Holds the loader screen for the whole run; other controllers reach the loader through it.
class LoaderWrapper : public engine::BehaviourT<LoaderWrapper>, public engine::InstanceSlot<LoaderWrapper> {
public:
    static constexpr engine::Instance<LoaderWrapper> loaderWrapper{};

    LoaderWrapper() = default;
    LoaderWrapper(const LoaderWrapper& other) : engine::BehaviourT<LoaderWrapper>(other), engine::InstanceSlot<LoaderWrapper>(other), loaderController(other.loaderController) {}

    LoaderController* loaderController = nullptr;

protected:
    // The loader lies over every scene that follows, so it survives every scene change.
    void Awake() override;
};

}  // namespace app
