#include "app/data/pixel_art_photo_holder.hpp"

#include "engine/render/texture2d.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;

// An image given column by column, bottom to top, the same order as the cells.
struct Image {
    int width;
    int height;
    std::vector<Color> columns;
    Color At(int x, int y) const { return columns[std::size_t(x) * height + y]; }
};

PixelArtPhotoHolder Build(const Image& img, int id = 7) {
    PixelArtPhotoHolder h;
    h.isFromDevice = true;  // left alone by Initialize
    h.isStarted = true;
    h.isFinished = true;
    h.InitializeFromPixels(img.width, img.height, [&](int x, int y) { return img.At(x, y); }, id);
    return h;
}

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kHalfRed{1, 0, 0, 0.5f};
const Color kClear{0, 0, 0, 0};

TEST(PixelArtPhotoHolderInitialize, BuildsPaletteAndCellsInCellOrder) {
    struct Case {
        std::string name;
        Image image;
        std::vector<Color> palette;
        std::vector<std::int16_t> fields;
    };
    const std::vector<Case> cases = {
        {"no opaque pixel", {2, 2, {kClear, kHalfRed, kClear, kClear}}, {}, {-1, -1, -1, -1}},
        // Left column bottom to top first: (0,0) green, (0,1) red, then (1,0) blue.
        {"first appearance in cell order", {2, 2, {kGreen, kRed, kBlue, kGreen}}, {kGreen, kRed, kBlue}, {0, 1, 2, 0}},
        {"same color twice is one entry", {1, 3, {kBlue, kBlue, kRed}}, {kBlue, kRed}, {0, 0, 1}},
        // A half-transparent pixel is empty even though its color occurs opaque later, and it does
        // not put its color into the palette ahead of the opaque one.
        {"half transparent is empty", {1, 3, {kHalfRed, kGreen, kRed}}, {kGreen, kRed}, {-1, 0, 1}},
        {"alpha above 1 counts as opaque", {1, 1, {Color(0.2f, 0.2f, 0.2f, 1.5f)}}, {Color(0.2f, 0.2f, 0.2f, 1.5f)}, {0}},
        // Close enough to an earlier entry: both enter the palette (not equal in all channels),
        // but the cell takes the first match.
        {"near equal colors share the first entry",
         {1, 2, {Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f + 1e-6f, 0.5f, 0.5f, 1)}},
         {Color(0.5f, 0.5f, 0.5f, 1), Color(0.5f + 1e-6f, 0.5f, 0.5f, 1)},
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelArtPhotoHolder h = Build(c.image);
        EXPECT_EQ(h.width, c.image.width);
        EXPECT_EQ(h.height, c.image.height);
        EXPECT_EQ(h.colors, c.palette);
        EXPECT_EQ(h.fields, c.fields);
        EXPECT_EQ(h.isColored, std::vector<std::uint8_t>(c.fields.size(), 0));
    }
}

TEST(PixelArtPhotoHolderInitialize, SetsIdAndResetsProgressButNotOrigin) {
    const PixelArtPhotoHolder h = Build({1, 1, {kRed}}, 45);
    EXPECT_EQ(h.id, 45);
    EXPECT_FALSE(h.isStarted);
    EXPECT_FALSE(h.isFinished);
    EXPECT_TRUE(h.isFromDevice);
}

TEST(PixelArtPhotoHolderInitialize, CellIndexIsColumnMajor) {
    // A 3 x 2 image with a single opaque pixel at column 2, row 1.
    Image img{3, 2, std::vector<Color>(6, kClear)};
    img.columns[PixelArtPhotoHolder::CellIndex(2, 1, 2)] = kRed;
    const PixelArtPhotoHolder h = Build(img);
    EXPECT_EQ(h.fields, (std::vector<std::int16_t>{-1, -1, -1, -1, -1, 0}));
}

TEST(PixelArtPhotoHolderInitialize, ReadsATextureBottomRowFirst) {
    engine::Texture2D image(2, 2);
    image.SetPixel(0, 0, kGreen);  // lower left
    image.SetPixel(0, 1, kRed);
    image.SetPixel(1, 1, kGreen);  // (1, 0) stays transparent
    PixelArtPhotoHolder h;
    h.Initialize(image, 45);
    EXPECT_EQ(h.id, 45);
    EXPECT_EQ(h.colors, (std::vector<Color>{kGreen, kRed}));
    EXPECT_EQ(h.fields, (std::vector<std::int16_t>{0, 1, -1, 0}));
}

TEST(PixelArtPhotoHolderInitialize, RefusesMorePaletteEntriesThanCellNumbersCanHold) {
    Image img{256, 129, {}};
    for (int i = 0; i < img.width * img.height; ++i) img.columns.push_back(Color(float(i), 0, 0, 1));
    PixelArtPhotoHolder h;
    EXPECT_THROW(h.InitializeFromPixels(img.width, img.height, [&](int x, int y) { return img.At(x, y); }, 1),
                 std::length_error);
}

}  // namespace
}  // namespace app
