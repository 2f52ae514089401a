/*
 * Checks Texture2D as a store of pixels in memory, from single and bulk access through PNG
 * exchange to filtered sampling, and then the color and texture that Material shares among its
 * users. Row 0 is the bottom row, while decoded PNG data starts at the top, so encoding and
 * loading turn the rows over. A pixel write can be read back at once but does not raise the
 * version until Apply, whereas a resize or a load raises it directly.
 */
#include "engine/render/texture2d.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/image_codec.hpp"
#include "engine/render/material.hpp"

namespace {

using engine::Color;
using engine::Texture2D;

// Alpha is left out and comes to 1, so these colors are opaque.
const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kWhite(1, 1, 1);

// 2 x 2: red lower-left, green lower-right, blue upper-left, white upper-right.
Texture2D Quad() {
    // Four different colors make swapped axes or a turned row order show up in any test that reads
    // them.
    Texture2D t(2, 2);
    t.SetPixel(0, 0, kRed);
    t.SetPixel(1, 0, kGreen);
    t.SetPixel(0, 1, kBlue);
    t.SetPixel(1, 1, kWhite);
    return t;
}

// The tolerance is just over half a byte step (1 / 255 / 2 = 0.00196), so a value rounded to the
// nearest byte still passes: 0.5 stored as 128 reads back as 0.50196.
void ExpectNear(const Color& a, const Color& b, float tol = 0.002f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

TEST(Texture2D, StartsClearAndStoresPixelsAsBytes) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel(2, 1), Color::clear());
    t.SetPixel(2, 1, Color(0.5f, 2.0f, -1.0f, 1.0f));
    // 0.5 * 255 = 127.5 rounds up to 128; 2.0 and -1.0 are clamped to 255 and 0.
    EXPECT_EQ(t.GetPixel32(2, 1), (Color::Bytes{128, 255, 0, 255}));
    t.SetPixel(3, 0, kRed);  // outside: ignored
    t.SetPixel(-1, 0, kRed);
    // Goes through all pixels to show that a write outside did not land elsewhere. Unchecked, x =
    // 3 in a row of 3 would be index 3, which is pixel (0, 1).
    for (const auto& p : t.GetPixels32()) {
        if (p != Color::Bytes{128, 255, 0, 255}) {
            EXPECT_EQ(p, (Color::Bytes{0, 0, 0, 0}));
        }
    }
    EXPECT_THROW(Texture2D(-1, 2), std::invalid_argument);
    EXPECT_THROW(Texture2D(Texture2D::kMaxSide + 1, 1), std::invalid_argument);
}

TEST(Texture2D, ReadsOutsideAreClampedOrWrapped) {
    Texture2D t = Quad();
    struct Case {
        int x, y;
        Color clamped, repeated;
    };
    // Repeat takes the coordinate modulo 2 with a result that is never negative: -5 becomes 1,
    // hence green, while clamping gives 0 and red. The C++ remainder of -5 and 2 is -1, so
    // negative values need extra care.
    const Case cases[] = {
        {-5, 0, kRed, kGreen}, {7, 0, kGreen, kGreen}, {0, -1, kRed, kBlue},
        {9, 9, kWhite, kWhite}, {-1, 2, kBlue, kGreen}, {-2, -2, kRed, kRed},
    };
    for (const auto& c : cases) {
        t.wrapMode = engine::WrapMode::Clamp;
        EXPECT_EQ(t.GetPixel(c.x, c.y), c.clamped) << c.x << "," << c.y;
        t.wrapMode = engine::WrapMode::Repeat;
        EXPECT_EQ(t.GetPixel(c.x, c.y), c.repeated) << c.x << "," << c.y;
    }
    // An empty texture has no edge pixel to clamp to, so reading it gives clear.
    EXPECT_EQ(Texture2D().GetPixel(0, 0), Color::clear());
}

TEST(Texture2D, BulkPixelsAreRowMajorFromTheBottom) {
    Texture2D t = Quad();
    auto all = t.GetPixels();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], kRed);
    EXPECT_EQ(all[1], kGreen);
    EXPECT_EQ(all[2], kBlue);
    // The arguments are x, y, width and height, so this is the whole upper row.
    EXPECT_EQ(t.GetPixels(0, 1, 2, 1), (std::vector<Color>{kBlue, kWhite}));

    std::vector<Color> gray(4, Color::gray());
    t.SetPixels(gray);
    // Storing rounds to bytes, so the expected color has to go through the same rounding to be
    // equal.
    EXPECT_EQ(t.GetPixel(1, 1), Color::FromBytes(Color::gray().ToBytes()));
    // One wide and two high, filled from the bottom: red goes to (1, 0) and blue to (1, 1).
    t.SetPixels(1, 0, 1, 2, std::vector<Color>{kRed, kBlue});
    EXPECT_EQ(t.GetPixel(1, 1), kBlue);

    EXPECT_THROW(t.SetPixels(std::vector<Color>(3)), std::invalid_argument);
    // The count of 2 fits the block, but x = 1 plus a width of 2 passes the right edge. A block
    // outside the texture throws out_of_range, a wrong count invalid_argument.
    EXPECT_THROW(t.SetPixels(1, 1, 2, 1, std::vector<Color>(2)), std::out_of_range);
    EXPECT_THROW(t.GetPixels(0, 0, 3, 1), std::out_of_range);
    EXPECT_THROW(t.SetPixels32(std::vector<Color::Bytes>(5)), std::invalid_argument);

    // A view into the texture's own bytes, 2 * 2 pixels of 4 bytes each. The write below therefore
    // changes the pixel without a call to store it.
    auto raw = t.GetRawTextureData();
    ASSERT_EQ(raw.size(), 16u);
    raw[0] = 7;
    EXPECT_EQ(t.GetPixel32(0, 0).r, 7);
}

TEST(Texture2D, VersionMovesOnApplyLoadAndResize) {
    Texture2D t(1, 1);
    auto v = t.version();
    t.SetPixel(0, 0, kRed);
    EXPECT_EQ(t.version(), v) << "pixel writes wait for Apply";
    t.Apply();
    EXPECT_GT(t.version(), v);
    v = t.version();
    t.Resize(4, 3);
    // Resizing counts as a change by itself, without Apply.
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.GetPixel(3, 2), Color::clear());
    v = t.version();
    ASSERT_TRUE(t.LoadImage(Quad().EncodeToPNG()));
    EXPECT_GT(t.version(), v);
}

TEST(Texture2D, PngRoundTripKeepsRowZeroAtTheBottom) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, kRed);                          // bottom-left
    t.SetPixel(2, 1, Color(0, 0, 1, 0.5f));          // top-right, half transparent
    const auto png = t.EncodeToPNG();

    // In the file the top row comes first, so the red pixel is in the file's last row.
    auto decoded = engine::DecodePng(png, {});
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.height, 2);
    // Three pixels of 4 bytes make a row, so byte 12 starts the second and last row of the file.
    const std::uint8_t* lastRowFirst = &decoded.rgba[3 * 4];
    EXPECT_EQ(lastRowFirst[0], 255);
    EXPECT_EQ(lastRowFirst[3], 255);
    // Byte 8 is the third pixel of the file's first row, the texture's top-right one. Its alpha of
    // 0.5 was stored as 128.
    const std::uint8_t* firstRowLast = &decoded.rgba[2 * 4];
    EXPECT_EQ(firstRowLast[2], 255);
    EXPECT_EQ(firstRowLast[3], 128);

    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_TRUE(std::equal(back.GetPixels32().begin(), back.GetPixels32().end(), t.GetPixels32().begin()));
}

TEST(Texture2D, FailedLoadLeavesTheTextureAsItWas) {
    Texture2D t = Quad();
    const std::uint8_t junk[] = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(t.LoadImage(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.GetPixel(1, 1), kWhite);
    // An empty texture has nothing to encode, which is reported by an exception and not by an
    // empty result.
    EXPECT_THROW(Texture2D().EncodeToPNG(), engine::ImageError);
}

TEST(Texture2D, SamplesWithItsFilterMode) {
    Texture2D t = Quad();
    // Pixel centers: point sampling picks the pixel under the coordinate.
    EXPECT_EQ(t.Sample(0.25f, 0.25f), kRed);
    EXPECT_EQ(t.Sample(0.75f, 0.25f), kGreen);
    // 0.99 * 2 = 1.98 falls in row 1, the upper one.
    EXPECT_EQ(t.Sample(0.25f, 0.99f), kBlue);
    EXPECT_EQ(t.Sample(1.5f, -3.0f), kGreen);  // clamped
    // The result is the upper-left pixel: NaN ends up in column 0 and infinity in the top row.
    EXPECT_EQ(t.Sample(NAN, INFINITY), kBlue);  // nonsense input stays defined

    t.filterMode = engine::FilterMode::Bilinear;
    ExpectNear(t.Sample(0.25f, 0.25f), kRed);
    // Pixel centers are at 0.25 and 0.75, so 0.5 lies halfway and takes half red and half green.
    ExpectNear(t.Sample(0.5f, 0.25f), Color(0.5f, 0.5f, 0, 1));
    // All four pixels weigh a quarter. Each channel is full in two of them, its own color and
    // white, which gives 0.5.
    ExpectNear(t.Sample(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    ExpectNear(t.Sample(0.0f, 0.0f), kRed);  // edges clamp rather than bleed
    t.wrapMode = engine::WrapMode::Repeat;
    // At u = 0 the sample lies halfway between column 0 and the column to its left, which wraps
    // around to the green one.
    ExpectNear(t.Sample(0.0f, 0.25f), Color(0.5f, 0.5f, 0, 1));  // blends with the far edge
}

TEST(Material, SharedSlotChangesEveryUserAndCountsVersions) {
    auto slot = engine::Material::Create("number 3", kRed);
    // Five pointers to one material, not five materials, so a change through the slot reaches them
    // all.
    std::vector<std::shared_ptr<engine::Material>> parts(5, slot);
    auto v = slot->version();
    slot->SetColor(kRed);
    EXPECT_EQ(slot->version(), v) << "an unchanged color is not a change";
    slot->SetColor(kBlue);
    EXPECT_GT(slot->version(), v);
    for (const auto& p : parts) EXPECT_EQ(p->color(), kBlue);

    auto tex = std::make_shared<Texture2D>(1, 1);
    v = slot->version();
    slot->SetMainTexture(tex);
    EXPECT_GT(slot->version(), v);
    EXPECT_EQ(parts[4]->mainTexture(), tex);

    engine::Material copy = *slot;  // a copy is its own slot
    copy.SetColor(kGreen);
    EXPECT_EQ(slot->color(), kBlue);
}

}  // namespace
