#include "platform/sdl/scene_renderer.hpp"

#include <SDL.h>

#include "engine/render/color.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace platform {

SceneRenderer::SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts) : target_(target), fonts_(fonts) {}

void SceneRenderer::Draw() {
    stats_ = Stats{};
    SDL_Renderer* r = target_.renderer();
    auto c = clearColor.ToBytes();
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r);
}

}  // namespace platform
