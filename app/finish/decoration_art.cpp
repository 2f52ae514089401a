/*
 * Queues the shipped decoration pictures by name and fills in their pixels later, and builds two
 * derived textures from an effect tile. Shipped() creates an empty texture for each picture it
 * finds and puts it on a shared pending list. DecodeNext and Decode take entries off that list and
 * load the pixels into the very same texture objects, so pointers handed out earlier stay valid.
 * ComposeEffect and EffectThumbnail only read the tile they are given, so a shipped tile has to be
 * decoded before it reaches them.
 */
#include "app/finish/decoration_art.hpp"

#include <algorithm>
#include <string>

#include "app/gallery/loader_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/texture2d.hpp"

namespace app {

namespace {

constexpr int kMaxPieces = 64;
constexpr int kMaxOverlaySide = 1024;

struct Pending {
    engine::Texture2D* texture;
    std::string resource;
};

// The one list of textures still waiting for pixels. It is empty until Shipped() has run, so the
// public entry points call Shipped() before they look at it.
std::vector<Pending>& PendingArt() {
    static std::vector<Pending> pending;
    return pending;
}

// The pending entry holds a raw pointer, so the returned texture has to outlive its entry; the
// static art in Shipped() keeps it alive. "Decor/Effects/3" gets the name "3".
std::shared_ptr<engine::Texture2D> Named(const std::string& resource, engine::FilterMode filter) {
    auto tex = std::make_shared<engine::Texture2D>();
    tex->name = resource.substr(resource.find_last_of('/') + 1);
    tex->filterMode = filter;
    tex->wrapMode = engine::WrapMode::Clamp;
    PendingArt().push_back({tex.get(), resource});
    return tex;
}

std::vector<std::shared_ptr<engine::Texture2D>> NameNumbered(const std::string& folder, engine::FilterMode filter) {
    std::vector<std::shared_ptr<engine::Texture2D>> out;
    // Files numbered from kMaxPieces (64) on are not looked for.
    for (int k = 0; k < kMaxPieces; ++k) {
        const std::string name = "Decor/" + folder + "/" + std::to_string(k);
        if (!engine::Resources::Exists(name)) break;  // the list keeps its order: a gap ends it
        out.push_back(Named(name, filter));
    }
    if (out.empty()) engine::Log::Warn("no decoration art in Decor/{}", folder);
    return out;
}

void DecodePending(std::size_t i) {
    std::vector<Pending>& pending = PendingArt();
    // A copy, because the erase on the next line would leave a reference pointing at another entry
    // or past the end.
    const Pending p = pending[i];
    // Removed before loading, so an unreadable picture is tried once and cannot keep DecodeNext
    // busy forever.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    auto loaded = engine::Resources::LoadTexture(p.resource);
    if (!loaded) {
        engine::Log::Warn("decoration art {} cannot be read; it shows nothing", p.resource);
        return;
    }
    engine::Texture2D& t = *p.texture;
    // The move assignment below replaces the whole texture, so the settings given by Named and the
    // version are saved first. The version must end up above the old one, or a user comparing
    // versions would keep the empty picture.
    const engine::FilterMode filter = t.filterMode;
    const engine::WrapMode wrap = t.wrapMode;
    std::string name = std::move(t.name);
    const std::uint64_t version = t.version();
    t = std::move(*loaded);
    t.filterMode = filter;
    t.wrapMode = wrap;
    t.name = std::move(name);
    // Whatever drew the empty texture sees new pixels.
    while (t.version() <= version) t.Apply();
}

// Lays c over under with straight (not premultiplied) alpha, hence the division by the resulting
// alpha. With both alphas 0.5 the result alpha is 0.75, and a channel of 1 over 0 becomes 0.5 /
// 0.75, about 0.67. The early return avoids dividing by zero.
engine::Color Over(const engine::Color& under, const engine::Color& c) {
    const float a = c.a + under.a * (1 - c.a);
    if (a <= 0) return engine::Color::clear();
    auto ch = [&](float s, float d) { return (s * c.a + d * under.a * (1 - c.a)) / a; };
    return {ch(c.r, under.r), ch(c.g, under.g), ch(c.b, under.b), a};
}

}  // namespace

// The first call checks which files exist and queues them; no pixels are read. The queue order is
// effects, backgrounds, frames, watermark, which is also the order DecodeNext follows.
const DecorationArt& DecorationArt::Shipped() {
    static const DecorationArt art = [] {
        DecorationArt a;
        a.effects = NameNumbered("Effects", engine::FilterMode::Point);
        a.backgrounds = NameNumbered("Backgrounds", engine::FilterMode::Bilinear);
        a.frames = NameNumbered("Frames", engine::FilterMode::Bilinear);
        if (engine::Resources::Exists("Decor/watermark")) a.watermark = Named("Decor/watermark", engine::FilterMode::Point);
        return a;
    }();
    return art;
}

// True means an entry was taken off the list, even if its file could not be read.
bool DecorationArt::DecodeNext() {
    Shipped();
    if (PendingArt().empty()) return false;
    DecodePending(0);
    return true;
}

// Matches by address, so a picture that is already decoded or is not shipped art is simply not
// found and costs only the search.
void DecorationArt::Decode(const engine::Texture2D* picture) {
    if (!picture) return;
    Shipped();
    const std::vector<Pending>& pending = PendingArt();
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (pending[i].texture == picture) {
            // This erases from the list being walked, so the loop has to end here.
            DecodePending(i);
            return;
        }
}

void DecorationArt::Decode(const std::vector<std::shared_ptr<engine::Texture2D>>& pictures) {
    for (const auto& p : pictures) Decode(p.get());
}

void DecorationDecoder::Update() {
    const LoaderController* loader = LoaderController::loaderController;
    // No loader instance counts as nothing to wait for.
    if (loader && loader->node()->activeInHierarchy()) return;
    if (!DecorationArt::DecodeNext()) SetEnabled(false);
}

// Pictures that failed to load count as decoded too, since they have left the list.
bool DecorationArt::AllDecoded() {
    Shipped();
    return PendingArt().empty();
}

std::shared_ptr<engine::Texture2D> ComposeEffect(const engine::Texture2D& tile, std::span<const std::int16_t> numbers,
                                                 int width, int height) {
    if (width <= 0 || height <= 0 || tile.width() <= 0 || tile.height() <= 0 ||
        numbers.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return nullptr;
    // Cell side in texels. A 50 x 40 board gives 1024 / 50 = 20, so 1000 x 800 texels, but a tile
    // 16 wide limits it to 16. Boards longer than 1024 cells still get 1 texel a cell.
    const int cell = std::clamp(kMaxOverlaySide / std::max(width, height), 1, tile.width());
    auto out = std::make_shared<engine::Texture2D>(width * cell, height * cell);
    out->filterMode = engine::FilterMode::Bilinear;
    out->wrapMode = engine::WrapMode::Clamp;
    // The tile scaled to one cell once, then copied into every non-empty cell.
    std::vector<engine::Color::Bytes> scaled(static_cast<std::size_t>(cell * cell));
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x)
            scaled[static_cast<std::size_t>(y * cell + x)] =
                tile.GetPixel32(x * tile.width() / cell, y * tile.height() / cell);
    auto raw = out->GetRawTextureData();
    auto* px = reinterpret_cast<engine::Color::Bytes*>(raw.data());
    const std::size_t rowLength = static_cast<std::size_t>(width * cell);
    for (int cx = 0; cx < width; ++cx)
        for (int cy = 0; cy < height; ++cy) {
            // The numbers run column by column while the texels run row by row: in a grid 2 high,
            // cell (2, 1) is number 5.
            if (numbers[static_cast<std::size_t>(cx) * static_cast<std::size_t>(height) + static_cast<std::size_t>(cy)] < 0) continue;
            for (int y = 0; y < cell; ++y)
                std::copy_n(&scaled[static_cast<std::size_t>(y * cell)], cell,
                            px + static_cast<std::size_t>(cy * cell + y) * rowLength + static_cast<std::size_t>(cx * cell));
        }
    out->Apply();
    return out;
}

std::shared_ptr<engine::Texture2D> EffectThumbnail(const engine::Texture2D& tile) {
    static const engine::Color samples[4] = {{1.0f, 0.69f, 0.13f, 1}, {1.0f, 0.36f, 0.54f, 1}, {0.08f, 0.72f, 0.78f, 1}, {0.42f, 0.3f, 0.96f, 1}};
    constexpr int kCells = 3, kCell = 32;
    auto out = std::make_shared<engine::Texture2D>(kCells * kCell, kCells * kCell);
    out->filterMode = engine::FilterMode::Bilinear;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            // Touching cells get different colours: the rows use samples 0 1 2, then 2 3 0, then 0
            // 1 2.
            const engine::Color base = samples[(cx + 2 * cy) % 4];
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    out->SetPixel(cx * kCell + x, cy * kCell + y,
                                  Over(base, tile.GetPixel(x * tile.width() / kCell, y * tile.height() / kCell)));
        }
    out->Apply();
    return out;
}

}  // namespace app
