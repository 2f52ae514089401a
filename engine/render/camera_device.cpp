/*
 * Holds the process's one camera backend in a shared slot: Install replaces it, and Current lends
 * a non-owning pointer.
 */
#include "engine/render/camera_device.hpp"

namespace engine {

namespace {
std::shared_ptr<CameraSystem>& Slot() {
    static std::shared_ptr<CameraSystem> system;
    return system;
}
}  // namespace

void CameraSystem::Install(std::shared_ptr<CameraSystem> system) { Slot() = std::move(system); }

CameraSystem* CameraSystem::Current() { return Slot().get(); }

}  // namespace engine
