/*
 * Finds the orientation number in the bytes of an encoded photo and rearranges decoded pixels to
 * match it. ReadExifOrientation picks a walker by file signature; the JPEG and PNG walkers step
 * from header to header until they meet the Exif block and hand it to FromTiff, which searches the
 * first directory for the tag. Each failed check while reading gives 1, and ApplyExifOrientation
 * leaves the image alone for 1, so the result can be passed straight on.
 */
#include "engine/render/exif_orientation.hpp"

#include <cstring>
#include <utility>

namespace engine {

namespace {

struct Reader {
    std::span<const std::uint8_t> d;
    bool little = false;
    // Subtracts instead of adding, so a huge offset from the file cannot wrap round: with 20
    // bytes, at = 16 and n = 12, the test 12 <= 4 fails. U16 and U32 check nothing themselves, so
    // this must come first.
    bool Has(std::size_t at, std::size_t n) const { return at <= d.size() && n <= d.size() - at; }
    unsigned U16(std::size_t at) const {
        return little ? d[at] | (d[at + 1] << 8) : (d[at] << 8) | d[at + 1];
    }
    std::uint32_t U32(std::size_t at) const {
        return little ? std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16) |
                            (std::uint32_t(d[at + 3]) << 24)
                      : (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
                            std::uint32_t(d[at + 3]);
    }
};

// Orientation tag of the first image directory of a TIFF block.
int FromTiff(std::span<const std::uint8_t> tiff) {
    Reader r{tiff};
    if (!r.Has(0, 8)) return 1;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        r.little = true;
    else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    if (r.U16(2) != 42) return 1;
    const std::size_t ifd = r.U32(4);
    if (!r.Has(ifd, 2)) return 1;
    const unsigned entries = r.U16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t e = ifd + 2 + static_cast<std::size_t>(i) * 12;
        if (!r.Has(e, 12)) return 1;
        if (r.U16(e) != 0x0112) continue;
        if (r.U16(e + 2) != 3 || r.U32(e + 4) < 1) return 1;  // one SHORT, stored in place
        // A SHORT fills the first two bytes of the four-byte value field in either byte order; U32
        // would read 6 as 0x00060000 in a big-endian file.
        const unsigned v = r.U16(e + 8);
        return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
    }
    return 1;
}

int FromJpeg(std::span<const std::uint8_t> b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return 1;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return 1;  // end of image, start of scan: no more headers
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker. With at = 2 and length 16, the
        // data is 14 bytes from offset 6 and the next marker stands at 20.
        const std::size_t length = (static_cast<std::size_t>(b[at + 2]) << 8) | b[at + 3];
        if (length < 2 || at + 2 + length > b.size()) return 1;
        const std::span<const std::uint8_t> data = b.subspan(at + 4, length - 2);
        if (marker == 0xE1 && data.size() >= 6 && std::memcmp(data.data(), "Exif\0\0", 6) == 0)
            return FromTiff(data.subspan(6));
        at += 2 + length;
    }
    return 1;
}

int FromPng(std::span<const std::uint8_t> b) {
    std::size_t at = 8;
    while (at + 12 <= b.size()) {
        const std::size_t length = (std::size_t(b[at]) << 24) | (std::size_t(b[at + 1]) << 16) | (std::size_t(b[at + 2]) << 8) | b[at + 3];
        // The loop condition keeps this subtraction from going below zero; 12 is the length, type
        // and checksum around the data.
        if (length > b.size() - at - 12) return 1;
        const std::uint8_t* type = b.data() + at + 4;
        if (std::memcmp(type, "eXIf", 4) == 0) return FromTiff(b.subspan(at + 8, length));
        if (std::memcmp(type, "IEND", 4) == 0) return 1;
        at += 12 + length;
    }
    return 1;
}

}  // namespace

int ReadExifOrientation(std::span<const std::uint8_t> bytes) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Jpeg: return FromJpeg(bytes);
        case ImageFormat::Png: return FromPng(bytes);
        default: return 1;
    }
}

// Walks the output and looks up which stored pixel belongs at each place. A 4 x 3 image with
// orientation 6 becomes 3 x 4, and its top left pixel comes from sx = 0, sy = 3 - 1 - 0 = 2, the
// stored bottom left. The pixel data must hold width * height * 4 bytes, as the copy does not
// check.
DecodedImage ApplyExifOrientation(DecodedImage in, int orientation) {
    if (orientation < 2 || orientation > 8 || in.width <= 0 || in.height <= 0) return in;
    const int W = in.width, H = in.height;
    const bool swap = orientation >= 5;
    DecodedImage out;
    out.width = swap ? H : W;
    out.height = swap ? W : H;
    out.rgba.resize(in.rgba.size());
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = W - 1 - x; break;
                case 3: sx = W - 1 - x; sy = H - 1 - y; break;
                case 4: sy = H - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = H - 1 - x; break;
                case 7: sx = W - 1 - y; sy = H - 1 - x; break;
                case 8: sx = W - 1 - y; sy = x; break;
                default: break;
            }
            std::memcpy(&out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4],
                        &in.rgba[(static_cast<std::size_t>(sy) * W + sx) * 4], 4);
        }
    return out;
}

}  // namespace engine
