#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

class LoaderController;

// Holds the loader screen for the whole run; other controllers reach the loader through it.
class LoaderWrapper : public engine::BehaviourT<LoaderWrapper> {
public:
    static inline LoaderWrapper* loaderWrapper = nullptr;

    LoaderWrapper() { loaderWrapper = this; }
    LoaderWrapper(const LoaderWrapper& other) : engine::BehaviourT<LoaderWrapper>(other), loaderController(other.loaderController) { loaderWrapper = this; }
    ~LoaderWrapper() override {
        if (loaderWrapper == this) loaderWrapper = nullptr;
    }

    LoaderController* loaderController = nullptr;
};

}  // namespace app
