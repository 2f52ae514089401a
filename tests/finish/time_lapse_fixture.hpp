/*
 * Supplies the time-lapse tests with a GIF reader, the expected look of a cell, and large made-up
 * input. DecodeShownGif replays encoded bytes into full frames, and ExpectedCell gives the pixel
 * that a cell of the record should have in them. BusyPicture and NumberByNumber go together: the
 * first makes a picture, the second a recording that colours it. Both give the same result on each
 * run, so size and frame limits can be tested against them.
 */
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "app/data/coloring_recording.hpp"
#include "app/data/pixel_art_photo_holder.hpp"

namespace app::test {

// A decoded animation: every frame as the viewer shows it (each sub-image drawn over the one
// before, clear pixels leaving it through), with the frame's delay.
struct ShownGif {
    int width = 0;
    int height = 0;
    struct Rgba {
        std::uint8_t r, g, b, a;
        friend bool operator==(const Rgba&, const Rgba&) = default;
    };
    std::vector<std::vector<Rgba>> frames;  // rows from the top
    std::vector<int> delays;                // hundredths of a second
    // Set when the animation carries the NETSCAPE2.0 extension; the repeat count in it is not
    // read.
    bool loops = false;
    // Rows are stored one after another from the top, so the index is y * width + x. Nothing is
    // range-checked: frame, x and y must be inside the animation.
    Rgba At(std::size_t frame, int x, int y) const { return frames[frame][static_cast<std::size_t>(y) * width + x]; }
};

// Throws std::runtime_error when the bytes cannot be opened or read as a GIF. Disposal modes are
// not applied, so it suits animations whose sub-images stay in place until drawn over.
inline ShownGif DecodeShownGif(const std::vector<std::uint8_t>& bytes) {
    // The read position in the byte buffer. giflib hands it back through UserData, because a plain
    // function pointer cannot capture anything.
    struct Source {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } source{&bytes};
    auto read = [](GifFileType* gif, GifByteType* into, int wanted) -> int {
        auto* s = static_cast<Source*>(gif->UserData);
        // Near the end fewer bytes are left than wanted; the short count returned tells giflib
        // that the data has run out.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), s->bytes->size() - s->at);
        std::memcpy(into, s->bytes->data() + s->at, n);
        s->at += n;
        return static_cast<int>(n);
    };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (!gif) throw std::runtime_error("not a GIF");
    // Closes the GIF on every way out, including the throw just below.
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> keep(gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
    if (DGifSlurp(gif) != GIF_OK) throw std::runtime_error(GifErrorString(gif->Error));
    ShownGif out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<ShownGif::Rgba> canvas(static_cast<std::size_t>(out.width) * out.height, ShownGif::Rgba{0, 0, 0, 0});
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& im = gif->SavedImages[i];
        GraphicsControlBlock gcb{};
        // Set before the lookup because a sub-image without a graphics control block leaves gcb
        // untouched. A plain zero would make palette entry 0 count as clear.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // A sub-image's own palette takes precedence over the one shared by the animation.
        const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
        for (int y = 0; y < im.ImageDesc.Height; ++y)
            for (int x = 0; x < im.ImageDesc.Width; ++x) {
                const int v = im.RasterBits[y * im.ImageDesc.Width + x];
                // A clear pixel keeps what earlier sub-images drew, which is how a frame can store
                // just its changes.
                if (v == gcb.TransparentColor) continue;
                const GifColorType c = map->Colors[v];
                // The sub-image may cover part of the canvas: with Left 10 and Top 20, its pixel
                // (1, 2) lands on canvas pixel (11, 22).
                canvas[static_cast<std::size_t>(im.ImageDesc.Top + y) * out.width + im.ImageDesc.Left + x] = {c.Red, c.Green, c.Blue, 255};
            }
        // Stores a copy, since the same canvas is drawn on for the next frame.
        out.frames.push_back(canvas);
        out.delays.push_back(gcb.DelayTime);
        for (int e = 0; e < im.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = im.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
    }
    return out;
}

// What a cell of the record shows: its colour once colored, its gray before, nothing when empty.
inline ShownGif::Rgba ExpectedCell(const PixelArtPhotoHolder& r, std::size_t cell, bool colored) {
    const int k = r.fields[cell];
    if (k < 0) return {0, 0, 0, 0};
    const engine::Color& c = r.colors[static_cast<std::size_t>(k)];
    if (colored) {
        const engine::Color::Bytes b = c.ToBytes();
        return {b.r, b.g, b.b, 255};
    }
    // The mean is taken on the float channels and converted once. Converting each channel first
    // could round to a different gray than the one compared against.
    const std::uint8_t g = engine::Color::ToByte((c.r + c.g + c.b) / 3.0f);
    return {g, g, g, 255};
}

// A busier picture than any we ship: 150 x 150, every cell filled, 40 colours in noisy bands.
inline PixelArtPhotoHolder BusyPicture(int side = 150, int colours = 40) {
    PixelArtPhotoHolder r;
    r.width = r.height = side;
    // The fixed seed and the generator's standard-defined sequence give the same picture on every
    // platform; the library's distributions would not promise that.
    std::mt19937 rng(11);
    for (int k = 0; k < colours; ++k)
        r.colors.push_back({static_cast<float>(rng() % 256) / 255.0f, static_cast<float>(rng() % 256) / 255.0f,
                            static_cast<float>(rng() % 256) / 255.0f, 1.0f});
    // x is the outer loop because cells are stored column by column, as CellIndex counts them. At
    // 150 a side, the last cell is (149/7 + 149/5 + noise) % 40, so 10 to 12.
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            r.fields.push_back(static_cast<std::int16_t>((x / 7 + y / 5 + static_cast<int>(rng() % 3)) % colours));
    r.isColored.assign(r.fields.size(), 1);
    r.isFinished = r.isStarted = true;
    return r;
}

// The way people color: number after number, each number's cells in cell order, a few cells a
// tick (taps and short drags).
inline ColoringRecording NumberByNumber(const PixelArtPhotoHolder& r) {
    ColoringRecording rec;
    rec.header = {"Busy", r.id, r.width, r.height};
    std::uint32_t tick = 0;
    for (std::size_t k = 0; k < r.colors.size(); ++k)
        for (std::size_t c = 0; c < r.fields.size(); ++c)
            if (r.fields[c] == static_cast<int>(k)) {
                rec.cells.push_back(static_cast<std::uint32_t>(c));
                // The size is read after the push, so the first two cells get tick 0, the next
                // three tick 1, and so on. Ticks never go down, and a picture of 22500 filled
                // cells ends at tick 7500.
                rec.ticks.push_back(tick + static_cast<std::uint32_t>(rec.cells.size() / 3));
            }
    return rec;
}

}  // namespace app::test
