// GIF pictures read through the same entry as PNG and JPEG: colours, transparency, interlacing,
// frames that do not cover the canvas, and damaged or oversize files.

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "engine/render/image_codec.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    int transparent = NO_TRANSPARENT_COLOR;
    std::vector<std::uint8_t> indices;  // rows top first
};

int Append(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF89a of the given canvas, global colour table and frames, written by the library itself.
Bytes EncodeGif(int width, int height, const std::vector<GifColorType>& colors, const std::vector<Frame>& frames) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    EXPECT_NE(gif, nullptr);
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> table = colors;
    table.resize(8);  // a table's size is a power of two
    ColorMapObject* map = GifMakeMapObject(8, table.data());
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    for (const Frame& f : frames) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = f.transparent;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<int> order;
        if (f.interlace) {
            for (int start : {0, 4, 2, 1})
                for (int y = start; y < f.height; y += (start == 0 || start == 4) ? 8 : start == 2 ? 4 : 2) order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> row(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

const std::vector<GifColorType> kColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// RGBA of one pixel, rows top first.
std::vector<int> At(const engine::DecodedImage& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(GifCodec, FirstPictureComesOutOnTheWholeCanvas) {
    const std::vector<int> red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, dark{10, 20, 30, 255},
        clear{0, 0, 0, 0};
    // 3 x 2: red green blue / dark, transparent (index 1 is the transparent colour), red.
    const Frame still{0, 0, 3, 2, false, NO_TRANSPARENT_COLOR, {0, 1, 2, 3, 1, 0}};
    Frame withHole = still;
    withHole.transparent = 1;
    // Ten rows, each its own colour, stored interlaced: rows must land in their places.
    Frame interlaced{0, 0, 1, 10, true, NO_TRANSPARENT_COLOR, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}};
    // A 1 x 1 frame at (2, 1) of a 4 x 3 canvas: the rest is uncovered, hence transparent.
    Frame small{2, 1, 1, 1, false, NO_TRANSPARENT_COLOR, {2}};
    // An animation: the second frame is never shown.
    Frame second{0, 0, 3, 2, false, NO_TRANSPARENT_COLOR, {3, 3, 3, 3, 3, 3}};

    struct Case {
        const char* what;
        Bytes gif;
        int width, height;
        std::vector<std::pair<std::pair<int, int>, std::vector<int>>> pixels;
    };
    const Case cases[] = {
        {"still", EncodeGif(3, 2, kColors, {still}), 3, 2,
         {{{0, 0}, red}, {{1, 0}, green}, {{2, 0}, blue}, {{0, 1}, dark}, {{1, 1}, green}, {{2, 1}, red}}},
        {"transparent colour", EncodeGif(3, 2, kColors, {withHole}), 3, 2,
         {{{1, 0}, clear}, {{1, 1}, clear}, {{0, 1}, dark}}},
        {"interlaced", EncodeGif(1, 10, kColors, {interlaced}), 1, 10,
         {{{0, 0}, red}, {{0, 1}, green}, {{0, 2}, blue}, {{0, 3}, dark}, {{0, 4}, red}, {{0, 7}, dark}, {{0, 9}, green}}},
        {"frame inside the canvas", EncodeGif(4, 3, kColors, {small}), 4, 3,
         {{{2, 1}, blue}, {{0, 0}, clear}, {{3, 2}, clear}}},
        {"animation", EncodeGif(3, 2, kColors, {still, second}), 3, 2, {{{0, 0}, red}, {{2, 1}, red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(engine::DetectImageFormat(c.gif), engine::ImageFormat::Gif);
        const engine::DecodedImage img = engine::DecodeImage(c.gif);
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        for (const auto& [xy, rgba] : c.pixels) EXPECT_EQ(At(img, xy.first, xy.second), rgba) << xy.first << "," << xy.second;
    }
}

TEST(GifCodec, EveryCutAndEveryFlippedByteEitherDecodesOrIsRefused) {
    // An interlaced animation with a transparent colour: every part of the reader is in play.
    const Bytes good = EncodeGif(4, 9, kColors,
                                 {{0, 0, 4, 9, true, 2, std::vector<std::uint8_t>(36, 1)},
                                  {1, 1, 2, 2, false, NO_TRANSPARENT_COLOR, {0, 1, 2, 3}}});
    auto check = [](const Bytes& bytes) {
        try {
            const engine::DecodedImage img = engine::DecodeImage(bytes);
            EXPECT_EQ(img.rgba.size(), static_cast<std::size_t>(img.width) * img.height * 4);
        } catch (const engine::ImageError&) {
        }
    };
    for (std::size_t n = 0; n < good.size(); ++n) check(Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    for (std::size_t i = 0; i < good.size(); ++i) {
        Bytes flipped = good;
        flipped[i] ^= 0xFF;
        check(flipped);
    }
}

TEST(GifCodec, DamagedAndOversizeFilesAreRefused) {
    const Bytes good = EncodeGif(3, 2, kColors, {{0, 0, 3, 2, false, NO_TRANSPARENT_COLOR, {0, 1, 2, 3, 1, 0}}});
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes noPicture(good.begin(), good.begin() + 13 + 8 * 3);  // header, screen, colour table
    noPicture.push_back(';');
    const Bytes onlySignature{'G', 'I', 'F', '8', '9', 'a'};
    for (const Bytes& bad : {truncated, noPicture, onlySignature}) {
        EXPECT_THROW(engine::DecodeImage(bad), engine::ImageError);
    }
    const Bytes wide = EncodeGif(300, 1, kColors, {{0, 0, 1, 1, false, NO_TRANSPARENT_COLOR, {0}}});
    EXPECT_THROW(engine::DecodeImage(wide, engine::ImageLimits{256, 1'000'000}), engine::ImageError);
    try {
        engine::DecodeImage(noPicture);
    } catch (const engine::ImageError& e) {
        EXPECT_STREQ(e.what(), "GIF holds no picture");
    }
}

}  // namespace
