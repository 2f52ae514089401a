#pragma once

#include <memory>

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

namespace app {

// What `camera` sees as n x n blocks, each the mean colour of what it covers: drawn offscreen at
// a multiple of n, then averaged per block. Opaque (alpha 1), point-filtered, so the preview and
// the captured picture are the same pixels. Null without an offscreen renderer or for n < 1.
std::shared_ptr<engine::Texture2D> CaptureBlocks(const engine::Camera& camera, int n);

}  // namespace app
