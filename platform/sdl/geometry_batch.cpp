/*
 * Queues textured, colored quads as triangles and sends each run that shares a texture to SDL in
 * one call. Rect only arranges corners and forwards to Quad, which appends to the arrays and calls
 * Flush itself when the texture changes. The caller still has to Flush to send the last run.
 */
#include "platform/sdl/geometry_batch.hpp"

namespace platform {

void GeometryBatch::Quad(SDL_Texture* texture, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color color) {
    if (color.a == 0) return;
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
    // SDL counts vertices in int; keep well inside.
    if (vertices_.size() > 4'000'000) Flush();
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i], color, uv[i]});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++quads_;
}

void GeometryBatch::Rect(SDL_Texture* texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, SDL_Color color) {
    // y1 is the lower screen edge here and pairs with v1, giving the corner order Quad expects.
    const SDL_FPoint p[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Quad(texture, p, uv, color);
}

void GeometryBatch::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++calls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
