/*
 * Checks how a picked image file becomes a texture: scaling to a longest side, refusal of
 * oversized headers and turning by Exif orientation. The helpers build the image bytes by hand:
 * Tiff makes the orientation block, which PngWithOrientation wraps in a PNG chunk and the last
 * test wraps in a JPEG segment. The tests then feed these bytes to the orientation reader
 * directly, or write them to a temporary folder and load them through CommunicationController.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/communication_controller.hpp"
#include "engine/render/exif_orientation.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/render/texture2d.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app {
namespace {

// The CRC-32 that PNG chunks carry, worked out bit by bit. 0u - (c & 1u) is all ones when the low
// bit is set and zero otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// PNG stores its numbers with the highest byte first: 0x01020304 is written as 1, 2, 3, 4.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A TIFF block whose first directory holds only the orientation tag.
std::vector<std::uint8_t> Tiff(int orientation, bool littleEndian) {
    std::vector<std::uint8_t> t;
    auto u16 = [&](unsigned v) {
        if (littleEndian) t.insert(t.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
        else t.insert(t.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    auto u32 = [&](std::uint32_t v) {
        if (littleEndian) t.insert(t.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
        else t.insert(t.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    // The mark II or MM tells a reader which byte order the rest uses, so it has to agree with
    // what u16 and u32 write.
    t.push_back(littleEndian ? 'I' : 'M');
    t.push_back(littleEndian ? 'I' : 'M');
    u16(42);
    // The directory's offset from the start of the block: it follows directly after the 8-byte
    // header.
    u32(8);
    u16(1);
    u16(0x0112);
    // Type 3 is a 16-bit value. It fills only the first half of the 4-byte value field, in either
    // byte order, so a zero u16 pads the rest.
    u16(3);
    u32(1);
    u16(static_cast<unsigned>(orientation));
    u16(0);
    u32(0);
    return t;
}

// A PNG of the image with an eXIf chunk after its header.
std::vector<std::uint8_t> PngWithOrientation(int w, int h, const std::vector<std::uint8_t>& rgba, int orientation) {
    std::vector<std::uint8_t> png = engine::EncodePng(w, h, rgba);
    const std::vector<std::uint8_t> tiff = Tiff(orientation, false);
    std::vector<std::uint8_t> chunk;
    Be32(chunk, static_cast<std::uint32_t>(tiff.size()));
    chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
    chunk.insert(chunk.end(), tiff.begin(), tiff.end());
    // The checksum covers the chunk's type and data but not its length, hence the 4 bytes skipped
    // at the front.
    Be32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // signature 8 + IHDR 25
    return png;
}

TEST(PickedPhoto, ALargePhotoIsScaledToTheLongestSideAndAnOversizedHeaderIsRefused) {
    engine_test::TempDir dir;
    std::vector<std::uint8_t> rgba(4000u * 3000u * 4u, 90);
    const auto png = engine::EncodePng(4000, 3000, rgba);
    dir.Write("big.png", std::string(png.begin(), png.end()));
    std::string error;
    auto tex = CommunicationController::LoadPickedImage((dir / "big.png").string(), 2048, &error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width(), 2048);
    // The longer side sets the factor: 2048 / 4000 = 0.512, and 3000 * 0.512 = 1536.
    EXPECT_EQ(tex->height(), 1536);

    // 9000 pixels a side, or 8000 x 8001 (over 64 megapixels), are refused from the header.
    for (auto [w, h] : {std::pair{9000, 4}, std::pair{8000, 8001}}) {
        std::string fake(png.begin(), png.end());
        // Width and height as big-endian 32-bit numbers. Two low bytes are enough for sizes below
        // 65536: 9000 is 0x2328 and gives 0x23, 0x28. They sit at offset 16, after the signature
        // (8), the chunk length (4) and its type (4).
        const unsigned char size[8] = {0, 0, std::uint8_t(w >> 8), std::uint8_t(w), 0, 0, std::uint8_t(h >> 8), std::uint8_t(h)};
        fake.replace(16, 8, reinterpret_cast<const char*>(size), 8);
        dir.Write("fake.png", fake);
        error.clear();
        EXPECT_FALSE(CommunicationController::LoadPickedImage((dir / "fake.png").string(), 2048, &error)) << w << "x" << h;
        EXPECT_FALSE(error.empty());
    }
}

// A phone photo stored sideways with orientation 6 (turn a quarter clockwise) comes out upright.
TEST(PickedPhoto, TheExifOrientationIsApplied) {
    engine_test::TempDir dir;
    // 2 x 1, stored: red left, blue right.
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    const auto png = PngWithOrientation(2, 1, rgba, 6);
    EXPECT_EQ(engine::ReadExifOrientation(png), 6);
    dir.Write("sideways.png", std::string(png.begin(), png.end()));
    auto tex = CommunicationController::LoadPickedImage((dir / "sideways.png").string(), 2048);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->width(), 1);
    ASSERT_EQ(tex->height(), 2);
    // Row 0 is the bottom, so y = 1 is the top pixel. A quarter turn clockwise brings the stored
    // left side, red, to the top.
    EXPECT_EQ(tex->GetPixel32(0, 1).r, 255) << "red on top";
    EXPECT_EQ(tex->GetPixel32(0, 0).b, 255) << "blue at the bottom";
}

TEST(ExifOrientation, EveryOrientationTurnsOrMirrorsAsTheStandardSays) {
    // 3 x 2 stored, top row first: a b c / d e f.
    engine::DecodedImage img{3, 2, {}};
    // Each pixel carries its letter in the red channel, so a result can be read back as a string,
    // row by row.
    for (std::uint8_t v : {'a', 'b', 'c', 'd', 'e', 'f'}) img.rgba.insert(img.rgba.end(), {v, 0, 0, 255});
    struct Case {
        int orientation, w, h;
        const char* rows;
    } cases[] = {{1, 3, 2, "abcdef"}, {2, 3, 2, "cbafed"}, {3, 3, 2, "fedcba"}, {4, 3, 2, "defabc"},
                 {5, 2, 3, "adbecf"}, {6, 2, 3, "daebfc"}, {7, 2, 3, "fcebda"}, {8, 2, 3, "cfbead"}, {9, 3, 2, "abcdef"}};
    // For orientation 6 the left column read upwards, d then a, becomes the top row, which gives
    // "daebfc" at 2 x 3. The value 9 lies outside 1 to 8 and leaves the image as it was.
    for (const Case& c : cases) {
        const engine::DecodedImage out = engine::ApplyExifOrientation(img, c.orientation);
        std::string rows;
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) rows.push_back(static_cast<char>(out.rgba[i]));
        EXPECT_EQ(out.width, c.w) << c.orientation;
        EXPECT_EQ(out.height, c.h) << c.orientation;
        EXPECT_EQ(rows, c.rows) << c.orientation;
    }
}

TEST(ExifOrientation, IsReadFromAJpegHeaderAndDamagedDataReadsAsUpright) {
    auto jpeg = [](const std::vector<std::uint8_t>& app1) {
        std::vector<std::uint8_t> b{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00};  // SOI, a short APP0
        // A JPEG segment's length includes its own two bytes, hence the + 2. The APP0 before it
        // makes the reader step over one segment to reach this one.
        b.insert(b.end(), {0xFF, 0xE1, std::uint8_t((app1.size() + 2) >> 8), std::uint8_t(app1.size() + 2)});
        b.insert(b.end(), app1.begin(), app1.end());
        b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9});
        return b;
    };
    auto exif = [](std::vector<std::uint8_t> tiff) {
        std::vector<std::uint8_t> d{'E', 'x', 'i', 'f', 0, 0};
        d.insert(d.end(), tiff.begin(), tiff.end());
        return d;
    };
    EXPECT_EQ(engine::ReadExifOrientation(jpeg(exif(Tiff(8, true)))), 8);
    EXPECT_EQ(engine::ReadExifOrientation(jpeg(exif(Tiff(3, false)))), 3);
    // 42 is no valid orientation, so the result falls back to 1, upright.
    EXPECT_EQ(engine::ReadExifOrientation(jpeg(exif(Tiff(42, true)))), 1);
    std::vector<std::uint8_t> cut = Tiff(6, true);
    // The full block has 26 bytes. 14 keep the header (8), the entry count (2) and the entry's tag
    // and type (4), but not its value.
    cut.resize(14);  // the directory entry is cut off
    EXPECT_EQ(engine::ReadExifOrientation(jpeg(exif(cut))), 1);
    std::vector<std::uint8_t> wild = Tiff(6, true);
    // Byte 4 is the lowest byte of the little-endian offset, so the directory moves from 8 to 240
    // in a block of 26 bytes.
    wild[4] = 0xF0;  // the directory lies far past the end
    EXPECT_EQ(engine::ReadExifOrientation(jpeg(exif(wild))), 1);
    EXPECT_EQ(engine::ReadExifOrientation(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}), 1);
}

}  // namespace
}  // namespace app
