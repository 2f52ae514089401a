/*
 * Turns PNG, JPEG and GIF bytes into RGBA pixels, and RGBA pixels into PNG. LoadImageFile reads a
 * file and hands it to DecodeImage, which picks a decoder by signature. Each decoder reads the
 * header, holds the size against the limits, and only then allocates and fills the pixels. The
 * default limits are shared state behind a mutex, copied out at the start of a call that brings
 * none. Errors reported by the libraries become ImageError, for JPEG by way of a longjmp back into
 * the decoder.
 */
#include "engine/render/image_codec.hpp"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace engine {

namespace {

std::mutex& LimitsMutex() {
    static std::mutex m;
    return m;
}

// Hold LimitsMutex for as long as the returned reference is in use, as the getter and setter below
// do.
ImageLimits& LimitsSlot() {
    static ImageLimits limits;
    return limits;
}

void CheckLimits(const char* kind, std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    if (width == 0 || height == 0) {
        throw ImageError(std::string(kind) + " image has no pixels");
    }
    // The side tests come first, so the product is formed only for sides that passed them. Both
    // rules matter: by default 8192 x 8192 passes the side limit, but its 67,108,864 pixels exceed
    // 64,000,000.
    if (width > static_cast<std::uint64_t>(limits.maxSide) || height > static_cast<std::uint64_t>(limits.maxSide) ||
        width * height > static_cast<std::uint64_t>(limits.maxPixels)) {
        throw ImageError(std::string(kind) + " image of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is over the limit of " + std::to_string(limits.maxSide) + " a side and " +
                         std::to_string(limits.maxPixels) + " pixels");
    }
}

// Frees a simplified-API PNG image on every way out; png_image_free is a no-op once freed.
struct PngImageGuard {
    // Not owned. Declare the image before its guard, so that it still exists when the guard frees
    // it.
    png_image* image;
    ~PngImageGuard() { png_image_free(image); }
};

// Everything the JPEG reader touches between setjmp and longjmp lives on the heap behind one
// pointer that is never reassigned, so nothing is left indeterminate after the jump and no C++
// object is skipped over.
struct JpegReader {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // Tells the error path whether cinfo has been set up and so has to be destroyed.
    bool created = false;
};

// The library requires error_exit never to return. The text is formatted before the jump because
// the handler in DecodeJpeg reads it from the reader.
[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    auto* reader = reinterpret_cast<JpegReader*>(cinfo->client_data);
    (*cinfo->err->format_message)(cinfo, reader->message);
    std::longjmp(reader->jump, 1);
}

void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    // Stray bytes between markers are common in camera files and harmless; every other warning
    // means damaged data (a truncated file is only a warning to the library).
    if (cinfo->err->msg_code == JWRN_EXTRANEOUS_DATA) return;
    // Leaves by the same jump as a fatal error, so a truncated file fails instead of yielding a
    // partly filled picture.
    OnJpegError(cinfo);
}

// With `inverted` the bytes already say how much light passes (255 = no ink); otherwise they are
// flipped to that first. Each channel is then scaled by black, and adding 127 rounds to nearest:
// plain c = 55, k = 127 become 200 and 128, and (25600 + 127) / 255 = 100.
void CmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::size_t count, bool inverted) {
    for (std::size_t i = 0; i < count; ++i, cmyk += 4, rgba += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgba[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
        rgba[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        rgba[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
        rgba[3] = 255;
    }
}

}  // namespace

// Returns a copy, so a decode that has begun keeps its limits even if SetImageLimits runs
// meanwhile.
ImageLimits GetImageLimits() {
    std::lock_guard lock(LimitsMutex());
    return LimitsSlot();
}

void SetImageLimits(const ImageLimits& limits) {
    std::lock_guard lock(LimitsMutex());
    LimitsSlot() = limits;
}

ImageFormat DetectImageFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each length test comes before the bytes are looked at, so short or empty input falls through
    // to Unknown.
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return ImageFormat::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    if (bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 || std::memcmp(bytes.data(), "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    return ImageFormat::Unknown;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) { return DecodeImage(bytes, GetImageLimits()); }

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    switch (DetectImageFormat(bytes)) {
        case ImageFormat::Png: return DecodePng(bytes, limits);
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, limits);
        case ImageFormat::Gif: return DecodeGif(bytes, limits);
        case ImageFormat::Unknown: break;
    }
    throw ImageError(bytes.empty() ? "image data is empty" : "image data is neither PNG, JPEG nor GIF");
}

DecodedImage DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    png_image image;
    // The simplified API expects a zeroed struct with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        throw ImageError(std::string("damaged PNG: ") + image.message);
    }
    CheckLimits("PNG", image.width, image.height, limits);
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it. The library converts palette, grey and 16-bit files to this layout.
    image.format = PNG_FORMAT_RGBA;
    // Without this, 16-bit files lacking gamma information are taken as linear light and come
    // out far too bright; nearly all such files are plain sRGB.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    DecodedImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, matching the buffer size. No background colour
    // is needed because the output keeps its alpha.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("damaged PNG: ") + image.message);
    }
    return out;
}

DecodedImage DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    auto reader = std::make_unique<JpegReader>();
    JpegReader* r = reader.get();
    DecodedImage out;
    std::vector<std::uint8_t> cmyk;

    r->cinfo.err = jpeg_std_error(&r->err);
    r->err.error_exit = OnJpegError;
    r->err.emit_message = OnJpegMessage;
    // Set before the decompressor is created, so that an error during creation can already find
    // the reader; the library preserves err and client_data when it clears the struct.
    r->cinfo.client_data = r;
    // Returns 0 when first called and 1 when OnJpegError jumps back. Throwing from here, not from
    // the callback, keeps C++ exceptions from unwinding through the library's C frames.
    if (setjmp(r->jump)) {
        if (r->created) jpeg_destroy_decompress(&r->cinfo);
        throw ImageError(std::string("damaged JPEG: ") + r->message);
    }
    jpeg_create_decompress(&r->cinfo);
    r->created = true;
    // The library reads straight from the caller's bytes without copying them, so they must stay
    // valid until decoding ends.
    jpeg_mem_src(&r->cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&r->cinfo, TRUE);

    const std::uint64_t w = r->cinfo.image_width, h = r->cinfo.image_height;
    // Only noted here, not thrown, so that the decompressor is destroyed before CheckLimits raises
    // the error at the end.
    bool fits = w > 0 && h > 0 && w <= static_cast<std::uint64_t>(limits.maxSide) &&
                h <= static_cast<std::uint64_t>(limits.maxSide) && w * h <= static_cast<std::uint64_t>(limits.maxPixels);
    // An image over the limits is refused here, before any pixel memory exists.
    if (fits) {
        // The library can turn YCCK into CMYK but not CMYK into RGB, so those files come out as
        // CMYK and CmykToRgba finishes the job.
        const bool isCmyk = r->cinfo.jpeg_color_space == JCS_CMYK || r->cinfo.jpeg_color_space == JCS_YCCK;
        r->cinfo.out_color_space = isCmyk ? JCS_CMYK : JCS_EXT_RGBA;
        // Must sit between reading the header and starting to decompress. For a longer side of
        // 4000 and wantSide 900, halving gives 2000, then 1000; the next step, 500, would be too
        // small, so denom stays 4.
        if (limits.wantSide > 0) {
            const std::uint64_t longer = std::max(w, h);
            unsigned denom = 1;
            while (denom < 8 && longer / (denom * 2) >= static_cast<std::uint64_t>(limits.wantSide)) denom *= 2;
            r->cinfo.scale_num = 1;
            r->cinfo.scale_denom = denom;
        }
        jpeg_start_decompress(&r->cinfo);
        // The output size, after scaling, is known only once decompression has started. RGBA and
        // CMYK both take 4 bytes a pixel, so one stride serves both buffers.
        const std::size_t stride = static_cast<std::size_t>(r->cinfo.output_width) * 4;
        bool allocated = true;
        try {
            out.width = static_cast<int>(r->cinfo.output_width);
            out.height = static_cast<int>(r->cinfo.output_height);
            out.rgba.resize(stride * r->cinfo.output_height);
            if (isCmyk) cmyk.resize(stride);
        } catch (const std::bad_alloc&) {
            allocated = false;
        }
        // The decompressor is a C object without a destructor, so it is released by hand before
        // throwing.
        if (!allocated) {
            jpeg_destroy_decompress(&r->cinfo);
            throw ImageError("not enough memory to decode the JPEG image");
        }
        // jpeg_read_scanlines advances output_scanline, which both drives the loop and places the
        // row, so the row address is taken before the call.
        while (r->cinfo.output_scanline < r->cinfo.output_height) {
            std::uint8_t* row = out.rgba.data() + stride * r->cinfo.output_scanline;
            JSAMPROW target = isCmyk ? cmyk.data() : row;
            jpeg_read_scanlines(&r->cinfo, &target, 1);
            // Files with an Adobe marker conventionally store CMYK inverted, so the marker decides
            // the flag.
            if (isCmyk) CmykToRgba(cmyk.data(), row, r->cinfo.output_width, r->cinfo.saw_Adobe_marker);
        }
        jpeg_finish_decompress(&r->cinfo);
    }
    jpeg_destroy_decompress(&r->cinfo);
    r->created = false;
    // Tests the same conditions as `fits`, so it throws whenever decoding was skipped, and an
    // empty image is never returned.
    if (!fits) CheckLimits("JPEG", w, h, limits);
    return out;
}

namespace {

struct GifSource {
    std::span<const std::uint8_t> bytes;
    // Never passes bytes.size(), since ReadGifBytes advances it only by what it copied.
    std::size_t pos = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int wanted) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    // Near the end this hands out fewer bytes than wanted, which the library takes as a read
    // error; a negative request counts as 0.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(wanted, 0)), src->bytes.size() - src->pos);
    std::memcpy(into, src->bytes.data() + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

[[noreturn]] void GifFail(int code) {
    // GifErrorString returns null for codes it does not know, hence the fallback text.
    const char* why = GifErrorString(code);
    throw ImageError(std::string("damaged GIF: ") + (why ? why : "unknown error"));
}

}  // namespace

DecodedImage DecodeGif(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    GifSource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif) GifFail(error);
    // Negative sizes are raised to 0 first, so they are reported as having no pixels instead of
    // wrapping to huge unsigned numbers.
    CheckLimits("GIF", static_cast<std::uint64_t>(std::max(gif->SWidth, 0)),
                static_cast<std::uint64_t>(std::max(gif->SHeight, 0)), limits);
    DecodedImage out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // All zero means fully transparent, so pixels that the frame skips or does not cover need no
    // further work.
    out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);

    // Carried across loop turns, because the graphics control extension comes as a record of its
    // own ahead of the picture it describes.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) GifFail(gif->Error);
        if (record == TERMINATE_RECORD_TYPE) throw ImageError("GIF holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) GifFail(gif->Error);
            // The first byte of a block is its length and the data follows it; a graphics control
            // block needs 4 data bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                GraphicsControlBlock gcb{};
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            // The remaining sub-blocks have to be read through before the next record can be; the
            // library sets block to null at the end.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) GifFail(gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) GifFail(gif->Error);
        const GifImageDesc& d = gif->Image;
        // A picture's own colour table takes precedence over the file's shared one.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) throw ImageError("damaged GIF: the picture has no colour table");
        // Refusing a negative Left or Top keeps x and y below from going negative; excess on the
        // right and bottom is cut in the loops.
        if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0 || d.Width > 65535 || d.Height > 65535)
            throw ImageError("damaged GIF: the picture's rectangle is invalid");
        std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
        // Interlaced rows arrive in four passes: every 8th from 0, every 8th from 4, every 4th
        // from 2, every 2nd from 1.
        static constexpr int kStart[] = {0, 4, 2, 1};
        // For a height of 10 the rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        static constexpr int kStep[] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int start = d.Interlace ? kStart[pass] : 0;
            const int step = d.Interlace ? kStep[pass] : 1;
            for (int row = start; row < d.Height; row += step) {
                if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) GifFail(gif->Error);
                const int y = d.Top + row;
                // Goes on rather than stopping: the lines come in stream order, and a later
                // interlace pass starts again near the top, inside the canvas.
                if (y >= out.height) continue;  // a frame may stick out of the canvas; that part is cut
                for (int col = 0; col < d.Width; ++col) {
                    const int x = d.Left + col;
                    if (x >= out.width) break;
                    const int index = line[static_cast<std::size_t>(col)];
                    // Skipped pixels keep their alpha of 0. An index beyond the colour table is
                    // treated the same way, so the table is not read past its end.
                    if (index == transparent || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                                 static_cast<std::size_t>(x)) * 4];
                    p[0] = c.Red;
                    p[1] = c.Green;
                    p[2] = c.Blue;
                    p[3] = 255;
                }
            }
        }
        // Returns after the first picture, so later frames are never read.
        return out;
    }
}

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) throw ImageError("cannot encode an image without pixels");
    // Widened to 64 bits before multiplying, since the product of two ints and 4 can exceed an
    // int. The size must match exactly, as the library is given only a pointer to the pixels.
    const std::uint64_t need = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (rgba.size() != need) {
        throw ImageError("pixel data holds " + std::to_string(rgba.size()) + " bytes, " + std::to_string(width) +
                         " x " + std::to_string(height) + " RGBA needs " + std::to_string(need));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    PngImageGuard guard{&image};
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out how many bytes the PNG takes; the second call
    // writes them.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("cannot encode PNG: ") + image.message);
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        throw ImageError(std::string("cannot encode PNG: ") + image.message);
    }
    // The second call sets size to the bytes actually written, so the vector ends where the PNG
    // does.
    out.resize(size);
    return out;
}

DecodedImage LoadImageFile(const std::filesystem::path& path) { return LoadImageFile(path, GetImageLimits()); }

DecodedImage LoadImageFile(const std::filesystem::path& path, const ImageLimits& limits) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadFileBytes(path, kMaxImageFileBytes);
    } catch (const StorageError& e) {
        // Rethrown as ImageError so that callers have one type to catch for both reading and
        // decoding.
        throw ImageError(e.what());
    }
    try {
        return DecodeImage(bytes, limits);
    } catch (const ImageError& e) {
        // The decoders know nothing of files, so the path is put in front of their message here.
        throw ImageError(path.string() + ": " + e.what());
    }
}

}  // namespace engine
