/*
 * Turns paths into file URIs and back, and converts one image into a named record and preview for
 * each ticked difficulty. ConvertImageFile sends its text through PathFromFileUri first, so URIs
 * and plain paths share one route, then decodes the image once and reuses it for each difficulty.
 * Failures while reading or converting come back as text in the result.
 */
#include "app/photo/batch_conversion.hpp"

#include "app/photo/start_screen_controller.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace app {

namespace {

// "%" is left out so that FileUri escapes it: a folder "a%20b" becomes "a%2520b" and decodes back
// to the same name. "/" is handled by FileUri itself.
bool IsUriPathChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':                       // unreserved
        case '!': case '$': case '&': case '\'': case '(': case ')':  // sub-delims
        case '*': case '+': case ',': case ';': case '=':
        case ':': case '@':
            return true;
        default:
            return false;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FileUri(const std::filesystem::path& path) {
    const std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    out.reserve(out.size() + absolute.size());
    // The byte must be unsigned: a negative char would make `c >> 4` index before kHex. 0xC3 gives
    // digits 12 and 3, so "%C3".
    for (unsigned char c : absolute) {
        if (c == '/' || IsUriPathChar(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string PathFromFileUri(std::string_view text) {
    constexpr std::string_view kScheme = "file://";
    if (!text.starts_with(kScheme)) return std::string(text);
    text.remove_prefix(kScheme.size());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A digit beyond the end counts as -1, so a trailing "%4" is copied as it stands.
            const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a "/". Decoded bytes are not scanned again, so
                // "%2520" ends as "%20".
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

FileConversion ConvertImageFile(std::string_view uriOrPath, int sizeIndex, const DifficultyFlags& difficulties) {
    FileConversion out;
    const std::filesystem::path path = PathFromFileUri(uriOrPath);
    try {
        engine::Texture2D source;
        std::string why;
        if (!source.LoadImage(engine::ReadFileBytes(path, engine::kMaxImageFileBytes), &why)) throw ConversionError(why);
        for (int d = 0; d < static_cast<int>(difficulties.size()); ++d) {
            if (!difficulties[static_cast<std::size_t>(d)]) continue;
            ConvertedImage result;
            result.preview = StartScreenController::AnalysePhotoAndGenerateColors(source, sizeIndex, d, result.record);
            result.name = StartScreenController::ResultName(path, sizeIndex, d);
            out.results.push_back(std::move(result));
        }
    } catch (const std::exception& e) {
        // Drops results finished before the failure, so a file never yields just some of its
        // ticked difficulties.
        out.results.clear();
        out.error = e.what();
    }
    return out;
}

}  // namespace app
