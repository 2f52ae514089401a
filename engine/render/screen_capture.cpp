/*
 * Holds the one installed capture as a plain pointer that is not owned here.
 */
#include "engine/render/screen_capture.hpp"

namespace engine {

namespace {
ScreenCapture* installed = nullptr;
}

ScreenCapture* ScreenCapture::Current() { return installed; }
void ScreenCapture::Install(ScreenCapture* capture) { installed = capture; }

}  // namespace engine
