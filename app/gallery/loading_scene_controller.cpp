/*
 * When enabled, finds the loader's controller through the wrapper instance and starts its level
 * load; if either is missing it logs an error and starts nothing.
 */
#include "app/gallery/loading_scene_controller.hpp"

#include "app/gallery/loader_controller.hpp"
#include "app/gallery/loader_wrapper.hpp"
#include "engine/core/log.hpp"

namespace app {

void LoadingSceneController::OnEnable() {
    LoaderWrapper* wrapper = LoaderWrapper::loaderWrapper;
    if (wrapper && wrapper->loaderController)
        wrapper->loaderController->LoadAppropriateLevel();
    else
        engine::Log::Error("the loader scene is up but there is no loader screen");
}

}  // namespace app
