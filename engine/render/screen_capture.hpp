#pragma once

#include <memory>

#include "engine/core/math.hpp"

namespace engine {

class Camera;
class Texture2D;

// Reading back what was drawn, and drawing one camera's view offscreen. The platform that draws
// installs one; without it (plain headless tests) every call answers null and callers go on
// without the image.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    // The pixels of `screenRect` (screen pixels, bottom-left origin) of the frame being drawn;
    // call it at the end of the frame. The part outside the screen is left out, so the texture
    // may be smaller than asked. Opaque RGB (alpha 1). Null when nothing of it is on screen.
    virtual std::shared_ptr<Texture2D> ReadScreenPixels(const Rect& screenRect) = 0;
    // What `camera` sees, drawn alone into a width x height texture (its viewport rectangle
    // stretched to the whole image). Null for a size that is not positive.
    virtual std::shared_ptr<Texture2D> RenderCamera(const Camera& camera, int width, int height) = 0;

    // The installed capture, or null.
    static ScreenCapture* Current();
    // The platform installs itself for the time it draws and removes itself (nullptr) after.
    static void Install(ScreenCapture* capture);
};

}  // namespace engine
