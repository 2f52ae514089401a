/*
 * Builds small JPEG and PNG files in memory, some sound and some altered on purpose, and checks
 * what the decoder, the texture loader and the PNG encoder make of them. The altered files start
 * from a good one: a helper encodes it, then another patches, cuts or flips chosen bytes, so a
 * single thing is wrong at a time. DecodeImage reports a refusal by throwing ImageError, while
 * Texture2D::LoadImage turns it into false. The image limits are shared state that LoadImage
 * reads, so the test that changes them puts the old ones back.
 */
#include "engine/render/image_codec.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <zlib.h>

#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::DecodeImage;
using engine::ImageError;
using engine::ImageLimits;

// RGB rows top first -> baseline JPEG. Only ever fed good input, so the library's default
// error handling is enough here.
Bytes EncodeJpeg(int width, int height, const Bytes& rgb, J_COLOR_SPACE space = JCS_RGB, int components = 3) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, because creation itself
    // can already report an error through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // With a null pointer and zero size, jpeg_mem_dest makes the library allocate the buffer
    // itself and grow it as needed. It comes from malloc, so this function must free it.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults are chosen from in_color_space, so that field is set first. The quality comes
    // after, since jpeg_set_defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own. Rows
    // are packed without padding: with 16 RGB pixels a row, row 2 starts at byte 2 * 16 * 3 = 96.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copy only after jpeg_finish_compress, which writes out the last bytes and sets mem and size
    // to their final values. Destroying cinfo does not release mem.
    Bytes out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

// 16 x 8: left half red, right half blue.
Bytes TwoColorJpeg() {
    // JPEG may blur colour across the edge at x = 8, so tests that look at the colours read pixels
    // well away from it, such as x = 2 and x = 13.
    Bytes rgb;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x < 8 ? 255 : 0), 0, static_cast<std::uint8_t>(x < 8 ? 0 : 255)});
        }
    }
    return EncodeJpeg(16, 8, rgb);
}

Bytes SmallPng() {
    engine::Texture2D t(4, 3);
    t.Fill(engine::Color(0.2f, 0.4f, 0.6f, 1));
    t.SetPixel(1, 1, engine::Color(1, 0, 0, 1));
    return t.EncodeToPNG();
}

// PNG stores its numbers with the highest byte first: 8193 becomes 00 00 20 01. The four bytes
// must already exist, since nothing here grows the vector.
void PutBe32(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 24);
    b[at + 1] = static_cast<std::uint8_t>(v >> 16);
    b[at + 2] = static_cast<std::uint8_t>(v >> 8);
    b[at + 3] = static_cast<std::uint8_t>(v);
}

// A PNG whose header claims the given size, with a valid header checksum. The pixel data is
// that of a tiny image, so a decoder that did not check the size first would fail differently.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes b = SmallPng();
    PutBe32(b, 16, width);  // IHDR data starts after signature(8) + length(4) + type(4)
    PutBe32(b, 20, height);
    // The checksum covers the chunk type and data but not the length: 4 + 13 = 17 bytes from
    // offset 12, which puts it at 29. Left stale, it would get the file refused for the wrong
    // reason.
    PutBe32(b, 29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

// Same for a JPEG: the frame header holds height and width.
Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
    Bytes b = TwoColorJpeg();
    // Looks for the baseline frame marker FF C0, starting after the two-byte start marker. The
    // marker is followed by a two-byte length and one byte of precision, so height sits at i + 5
    // and width at i + 7, high byte first. The bound keeps these writes inside the file.
    for (std::size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 5] = static_cast<std::uint8_t>(height >> 8);
            b[i + 6] = static_cast<std::uint8_t>(height);
            b[i + 7] = static_cast<std::uint8_t>(width >> 8);
            b[i + 8] = static_cast<std::uint8_t>(width);
            return b;
        }
    }
    ADD_FAILURE() << "no frame header";
    return b;
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// also takes in the four type bytes, so an empty IEND still has four bytes to sum. The start is
// kept as an index because growing the vector may move its storage.
void AddChunk(Bytes& png, const char* type, const Bytes& data) {
    const std::size_t at = png.size();
    png.resize(at + 8);
    PutBe32(png, at, static_cast<std::uint32_t>(data.size()));
    std::memcpy(&png[at + 4], type, 4);
    png.insert(png.end(), data.begin(), data.end());
    png.resize(png.size() + 4);
    PutBe32(png, png.size() - 4, static_cast<std::uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(data.size() + 4))));
}

// A one-row PNG as other programs write it, without gamma information.
Bytes RawPng(std::uint8_t depth, std::uint8_t colorType, std::uint32_t width, const Bytes& row) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The last three header bytes stay zero, which means deflate compression, the standard filter
    // set and no interlacing.
    Bytes ihdr(13, 0);
    PutBe32(ihdr, 0, width);
    PutBe32(ihdr, 4, 1);
    ihdr[8] = depth;
    ihdr[9] = colorType;
    AddChunk(png, "IHDR", ihdr);
    Bytes raw = {0};  // no row filter
    raw.insert(raw.end(), row.begin(), row.end());
    // compressBound gives the worst-case size and compress replaces it with the real one. The
    // buffer is trimmed to that, or the chunk would carry stray bytes after the compressed data.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    AddChunk(png, "IDAT", packed);
    AddChunk(png, "IEND", {});
    return png;
}

// Returns the offset of the chunk's length field, so cutting there drops the whole chunk. Each
// step skips 12 bytes of length, type and checksum plus the data: the header chunk at 8 holds 13
// bytes, so the next begins at 33. Zero means not found, as the search starts at 8.
std::size_t FindChunk(const Bytes& png, const char* type) {
    for (std::size_t i = 8; i + 8 <= png.size();) {
        std::uint32_t len = (png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3];
        if (std::memcmp(&png[i + 4], type, 4) == 0) return i;
        i += 12 + len;
    }
    return 0;
}

TEST(ImageCodec, DetectsFormatBySignatureNotName) {
    EXPECT_EQ(engine::DetectImageFormat(SmallPng()), engine::ImageFormat::Png);
    EXPECT_EQ(engine::DetectImageFormat(TwoColorJpeg()), engine::ImageFormat::Jpeg);
    EXPECT_EQ(engine::DetectImageFormat(Bytes{'G', 'I', 'F', '8'}), engine::ImageFormat::Unknown);
    EXPECT_EQ(engine::DetectImageFormat(Bytes{}), engine::ImageFormat::Unknown);

    // A JPEG saved under a .png name still loads.
    engine_test::TempDir dir;
    engine::WriteFileAtomic(dir / "photo.png", TwoColorJpeg());
    EXPECT_EQ(engine::LoadImageFile(dir / "photo.png").width, 16);
    EXPECT_THROW(engine::LoadImageFile(dir / "missing.png"), ImageError);
}

TEST(ImageCodec, DecodesJpegInColorAndGray) {
    auto img = DecodeImage(TwoColorJpeg());
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 8);
    ASSERT_EQ(img.rgba.size(), 16u * 8 * 4);
    auto px = [&](int x, int y) { return &img.rgba[(static_cast<std::size_t>(y) * 16 + x) * 4]; };
    // JPEG is lossy, so the colours are checked against loose bounds, not exact values.
    EXPECT_GT(px(2, 4)[0], 230);
    EXPECT_LT(px(2, 4)[2], 30);
    EXPECT_LT(px(13, 4)[0], 30);
    EXPECT_GT(px(13, 4)[2], 230);
    EXPECT_EQ(px(13, 4)[3], 255);

    Bytes gray(8 * 8, 200);
    auto g = DecodeImage(EncodeJpeg(8, 8, gray, JCS_GRAYSCALE, 1));
    ASSERT_EQ(g.rgba.size(), 8u * 8 * 4);
    EXPECT_NEAR(g.rgba[0], 200, 2);
    EXPECT_EQ(g.rgba[0], g.rgba[1]);
    EXPECT_EQ(g.rgba[3], 255);

    // A texture loads it with the file's top row at the top.
    engine::Texture2D t;
    ASSERT_TRUE(t.LoadImage(TwoColorJpeg()));
    EXPECT_GT(t.GetPixel32(0, 0).r, 230);
}

// An 8000 x 8000 photo once took 256 MB while decoding, to be scaled to 2048 at once after.
TEST(ImageCodec, AJpegWantedSmallerIsScaledWhileItIsDecoded) {
    // The decoder picks the smallest of full, half, quarter or eighth size whose longer side still
    // reaches wantSide. For 500, a quarter gives 400, too small, so the half at 800 is used; for
    // 399 the quarter is enough. An eighth, 200 x 150, is the floor even when 1 is asked for, and
    // 0 asks for full size.
    const int w = 1600, h = 1200;
    Bytes rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;  // red all over
    const Bytes jpeg = EncodeJpeg(w, h, rgb);
    struct Case {
        int wantSide;
        int width, height;
    } cases[] = {{0, 1600, 1200}, {1600, 1600, 1200}, {800, 800, 600}, {500, 800, 600}, {399, 400, 300}, {100, 200, 150}, {1, 200, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantSide);
        engine::ImageLimits limits;
        limits.wantSide = c.wantSide;
        const engine::DecodedImage img = engine::DecodeImage(jpeg, limits);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        ASSERT_EQ(img.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        EXPECT_NEAR(img.rgba[0], 200, 8);
    }
}

TEST(ImageCodec, PngOfOtherLayoutsComesOutAsPlainRgba) {
    struct Case {
        const char* label;
        Bytes png;
        Bytes rgba;
    };
    const Case cases[] = {
        // 16-bit channels without gamma information are sRGB, not linear light.
        {"16-bit rgb", RawPng(16, 2, 1, {0x80, 0x00, 0x40, 0x00, 0xFF, 0xFF}), {128, 64, 255, 255}},
        {"gray with alpha", RawPng(8, 4, 2, {10, 255, 200, 0}), {10, 10, 10, 255, 200, 200, 200, 0}},
        {"rgb without alpha", RawPng(8, 2, 1, {1, 2, 3}), {1, 2, 3, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeImage(c.png).rgba, c.rgba) << c.label;
    }
}

TEST(ImageCodec, OversizeHeadersAreRefusedBeforeDecoding) {
    struct Case {
        const char* label;
        Bytes bytes;
        const char* message;
    };
    // The pixel count is tested apart from the side length: 8000 x 8001 has shorter sides than
    // 8193 but makes 64,008,000 pixels.
    const Case cases[] = {
        {"png wider than a side", PngClaiming(8193, 1), "over the limit"},
        {"png over the pixel count", PngClaiming(8000, 8001), "over the limit"},
        {"png of 2 billion a side", PngClaiming(0x7FFFFFFF, 0x7FFFFFFF), "IHDR"},  // libpng's own bound
        {"jpeg wider than a side", JpegClaiming(60000, 4), "over the limit"},
        {"jpeg over the pixel count", JpegClaiming(8192, 8192), "over the limit"},
    };
    for (const auto& c : cases) {
        // A plain try block is used because the message must be compared too: it shows that the
        // size check refused the file, not some later failure on the tiny pixel data.
        try {
            DecodeImage(c.bytes);
            ADD_FAILURE() << c.label << ": decoded";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
        }
    }
}

TEST(ImageCodec, LimitsAreConfigurable) {
    const ImageLimits tight{.maxSide = 3, .maxPixels = 100};
    EXPECT_THROW(DecodeImage(SmallPng(), tight), ImageError);  // 4 x 3
    // Limits are inclusive: 16 x 8 is 128 pixels, refused at 127 and accepted at 128 with a side
    // limit of exactly 16.
    EXPECT_THROW(DecodeImage(TwoColorJpeg(), ImageLimits{.maxSide = 100, .maxPixels = 127}), ImageError);
    EXPECT_EQ(DecodeImage(TwoColorJpeg(), ImageLimits{.maxSide = 16, .maxPixels = 128}).width, 16);

    // LoadImage is given no limits here, so it uses the shared ones. The checks before the restore
    // are EXPECT, not ASSERT, so a failed one does not leave the tight limits set for later tests.
    const ImageLimits old = engine::GetImageLimits();
    engine::SetImageLimits(tight);
    engine::Texture2D t;
    std::string error;
    EXPECT_FALSE(t.LoadImage(SmallPng(), &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
    engine::SetImageLimits(old);
    EXPECT_TRUE(t.LoadImage(SmallPng()));
}

Bytes Cut(Bytes b, std::size_t keep) {
    b.resize(std::min(keep, b.size()));
    return b;
}

// XOR with a non-zero value is sure to change the byte, and at() throws if the offset is outside
// the file.
Bytes Flip(Bytes b, std::size_t at) {
    b.at(at) ^= 0x5A;
    return b;
}

TEST(ImageCodec, DamagedFilesAreRefusedWithAMessage) {
    const Bytes png = SmallPng();
    const Bytes jpeg = TwoColorJpeg();
    const std::size_t idat = FindChunk(png, "IDAT");
    const std::size_t iend = FindChunk(png, "IEND");
    ASSERT_GT(idat, 0u);
    ASSERT_GT(iend, 0u);
    std::size_t sos = 0;
    // Finds the start-of-scan marker FF DA. Inside scan data an FF byte is followed by zero or a
    // restart marker, so compressed pixels cannot be mistaken for it.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;
    }
    ASSERT_GT(sos, 0u);

    struct Case {
        const char* label;
        Bytes bytes;
    };
    // Offsets into IDAT count its 8 bytes of length and type: idat + 12 keeps four compressed
    // bytes, and idat + 10 damages the third.
    const Case cases[] = {
        {"empty", {}},
        {"unknown signature", Bytes{'B', 'M', 0, 0, 0, 0}},
        {"png signature only", Cut(png, 8)},
        {"png cut inside the header", Cut(png, 20)},
        {"png cut before the pixels", Cut(png, idat)},
        {"png cut inside the pixels", Cut(png, idat + 12)},
        {"png pixel data damaged", Flip(png, idat + 10)},
        {"png header damaged", Flip(png, 17)},
        {"jpeg start marker only", Cut(jpeg, 3)},
        {"jpeg cut inside the tables", Cut(jpeg, sos / 2)},
        {"jpeg cut at the scan", Cut(jpeg, sos + 4)},
        {"jpeg cut inside the scan", Cut(jpeg, sos + (jpeg.size() - sos) / 2)},
        {"jpeg without end marker", Cut(jpeg, jpeg.size() - 2)},
        {"jpeg frame header damaged", [&] {
             Bytes b = jpeg;
             for (std::size_t i = 2; i + 9 < b.size(); ++i) {
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) b[i + 9] = 7;  // 7 components
             }
             return b;
         }()},
    };
    for (const auto& c : cases) {
        try {
            DecodeImage(c.bytes);
            ADD_FAILURE() << c.label << ": decoded";
        } catch (const ImageError& e) {
            EXPECT_GT(std::string(e.what()).size(), 10u) << c.label;
        }
        // The texture starts at 1 x 1 so that an unchanged width shows a failed load did not
        // resize it.
        engine::Texture2D t(1, 1);
        EXPECT_FALSE(t.LoadImage(c.bytes)) << c.label;
        EXPECT_EQ(t.width(), 1) << c.label;
    }
    // Only the end marker missing: every pixel is there, so the picture is kept.
    EXPECT_EQ(DecodeImage(Cut(png, iend)).rgba, DecodeImage(png).rgba);
}

TEST(ImageCodec, EncodeChecksItsInput) {
    EXPECT_THROW(engine::EncodePng(0, 1, Bytes{}), ImageError);
    // Four RGBA pixels need 16 bytes, so 15 must be refused.
    EXPECT_THROW(engine::EncodePng(2, 2, Bytes(15)), ImageError);
    auto png = engine::EncodePng(2, 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(DecodeImage(png).rgba, (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
