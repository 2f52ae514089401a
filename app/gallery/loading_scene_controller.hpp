#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The loader scene's one controller: when the scene is up it lets the loader go on.
class LoadingSceneController : public engine::BehaviourT<LoadingSceneController> {
protected:
    void OnEnable() override;
};

}  // namespace app
