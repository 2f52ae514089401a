#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "platform/sdl/digit_atlas.hpp"
#include "platform/sdl/grid_drawer.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sdl_render_target.hpp"

namespace engine {
class Camera;
class Node;
class TextMesh;
class Text;
}  // namespace engine

namespace platform {

class FontLibrary;

// Draws the engine's scenes with one SDL renderer: world parts through every showing camera in
// camera order (each camera clears and clips to its own viewport), then the interface canvases
// in their order on top, from the engine's interface draw list.
//
// World parts go through each camera's draw list, which already leaves out what is off screen.
// Unturned parts become plain fills and copies (see Painter), so a board of thousands of cells
// costs a few milliseconds even on the software renderer. Cell numbers come from a digit atlas
// and are drawn only where they would be at least kMinDigitPixels high; smaller ones are skipped.
class SceneRenderer {
public:
    static constexpr float kMinDigitPixels = 7.0f;

    struct Stats {
        std::int64_t quads = 0;      // fills, copies and triangle quads sent
        std::int64_t batches = 0;    // SDL drawing calls
        std::int64_t worldParts = 0; // world parts that passed culling
        std::int64_t digits = 0;     // cell-number digits drawn
        std::int64_t hiddenDigits = 0;  // numbers too small to read, not drawn
        std::int64_t texts = 0;      // text segments drawn from line textures
        std::int64_t uploadedTexels = 0;  // grid texels written to textures this frame
        std::int64_t keptWholes = 0;  // DrawnWhole nodes copied from what they drew before
        double filledScreens = 0;    // area of plain fills over the target's area
    };

    SceneRenderer(SdlRenderTarget& target, FontLibrary* fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws everything that is showing into the renderer's current target (the window, the
    // offscreen surface or a bound offscreen image), sized as engine::Screen says.
    void Draw();
    // Draws what `camera` sees, alone, into a new width x height image. The camera's viewport
    // rectangle is taken as the whole image.
    PixelImage DrawCamera(const engine::Camera& camera, int width, int height);
    // Draws the whole scene into a new width x height image, as if the screen had that size.
    PixelImage DrawToImage(int width, int height);

    // Behind everything, where no camera clears.
    engine::Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    const Stats& stats() const { return stats_; }

private:
    void CheckRenderer();
    // `built`: the camera's list was built this frame already.
    void DrawWorld(const engine::Camera& camera, std::size_t slot, bool built = false);
    // Interface items [begin, end) of the list built this frame.
    void DrawCanvases(std::size_t begin, std::size_t end);
    // The last item that dims the whole screen (a dialog's scrim), or the list's size.
    std::size_t DimmingItem() const;
    // What items [0, end] and the cameras from `first` on draw, as one number.
    std::uint64_t Signature(std::size_t end, std::size_t first) const;
    void DrawUiItem(const engine::UIDrawItem& item);
    // Items [begin, end) of one DrawnWhole node: copied from the kept picture when it still
    // holds, else drawn (and kept when they can be). False: draw them one by one as usual.
    bool DrawWhole(std::size_t begin, std::size_t end);
    // The pixels an item surely paints with opaque colour, within its clip; false if none are known.
    bool OpaqueRect(const engine::UIDrawItem& item, SDL_Rect& out);
    // The whole pixels an axis-aligned quad is drawn on, as DrawQuadTexels rounds them.
    bool SnappedRect(const engine::Matrix4x4& m, const engine::Rect& local, SDL_Rect& out) const;
    SDL_Rect TexelRect(SDL_Texture* tex, const engine::Rect& uv, bool& flipped) const;
    void DrawTextMesh(const engine::TextMesh& text, const engine::Matrix4x4& toScreen);
    void DrawUiText(const engine::Text& text, const engine::Matrix4x4& toScreen, float scale, float alpha);
    void SetClip(const SDL_Rect* clip);
    void Finish();
    // Screen (bottom-left origin) to SDL pixels.
    SDL_FPoint Px(const engine::Matrix4x4& m, float x, float y) const;
    // A rectangle of the node's local space; a null texture fills it. `uv` in fractions of the
    // texture with v from the bottom, as engine textures count rows.
    void DrawQuad(SDL_Texture* tex, const engine::Matrix4x4& m, const engine::Rect& local, const engine::Rect& uv,
                  SDL_Color color);
    void DrawQuadTexels(SDL_Texture* tex, const engine::Matrix4x4& m, const engine::Rect& local, const SDL_Rect& src,
                        bool flipX, bool flipY, SDL_Color color);

    SdlRenderTarget& target_;
    FontLibrary* fonts_;
    Painter painter_;
    Stats stats_;
    int height_ = 0;  // of the target being drawn
    int generation_ = -1;

    DigitAtlases digits_;
    GridDrawer grids_;
    std::int64_t frame_ = 0;
    std::vector<engine::DrawList> lists_;
    engine::UIDrawList uiList_;
    std::vector<engine::Camera*> cameras_;
    // Under an open dialog nothing changes from frame to frame: the dimmed screen is kept and
    // copied back while what it shows stays the same.
    struct DimmedScreen {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::uint64_t signature = 0;
        bool valid = false;
    };
    DimmedScreen dimmed_;
    std::uint64_t lastSignature_ = 0;
    bool keptLast_ = false;  // the last frame drew a dialog over a kept-able screen
    struct MeshLine {
        SDL_Texture* tex;
        float width;
    };
    std::vector<MeshLine> meshLines_;
    // Opaque parts of later items, so that what lies under them is not drawn (item index, pixels).
    std::vector<std::pair<std::size_t, SDL_Rect>> occluders_;
    std::vector<SDL_Rect> covering_;
    // What a DrawnWhole node's items drew, by node: the pixels of `rect` (relative to the
    // node's whole-pixel origin) before and after, while the items hash to `key`.
    struct KeptWhole {
        std::uint64_t key = 0;
        bool usable = false;
        SDL_Rect rect{};
        std::vector<std::uint32_t> under, pixels;
        std::int64_t used = 0;
    };
    std::unordered_map<const engine::Node*, KeptWhole> wholes_;
    std::vector<std::uint32_t> wholeBefore_;
};

}  // namespace platform
