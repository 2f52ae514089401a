#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/utf8.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// No usable font file was found; the message says which packages to install.
class FontError : public std::runtime_error {
public:
    explicit FontError(const std::string& what) : std::runtime_error(what) {}
};

// The interface fonts: a chain of font files from the Debian font packages, tried in order for
// every character so that each script finds a font that has it (Latin, Cyrillic and Greek in
// Noto Sans, Arabic and Thai in their Noto faces, Chinese, Japanese and Korean in Noto Sans
// CJK, signs the Noto faces lack in DejaVu Sans). Runs of one font are shaped by SDL_ttf (HarfBuzz), so Arabic joins and Thai marks sit
// right. Rendered lines are cached as textures.
class FontLibrary {
public:
    struct Face {
        std::string label;
        std::filesystem::path file;
        long index = 0;       // face inside a collection file
        const char* script = nullptr;  // HarfBuzz script tag for shaping, when the face is for one script
        bool rightToLeft = false;
        // The face's own bold cut, when installed. Without one, bold is drawn by widening the
        // regular glyphs in place, which keeps the regular spacing.
        std::filesystem::path boldFile;
        long boldIndex = 0;
        // Draws the signs (arrows, mathematical, technical) the first face lacks, ahead of the
        // faces between them.
        bool symbols = false;
    };

    // The chain from the standard font folders. Throws FontError when not even one face exists.
    static std::vector<Face> FindSystemFaces(const std::vector<std::filesystem::path>& roots = {});

    // Opens SDL_ttf. Throws FontError when `faces` is empty or none of them opens.
    explicit FontLibrary(std::vector<Face> faces);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const std::vector<Face>& faces() const { return faces_; }

    // Which face of the chain draws this character; -1 when none has it.
    int FaceFor(char32_t c);
    // Pixel size of one line of UTF-8 text at `pixelSize`.
    void Measure(std::string_view utf8, int pixelSize, int& width, int& height);
    int LineHeight(int pixelSize);
    int Ascent(int pixelSize);
    // Horizontal advance of one character in the face that draws it (0 when none has it), as a
    // drawn line spaces it: so a line measured glyph by glyph is as wide as its drawing.
    int GlyphAdvance(char32_t c, int pixelSize, bool bold = false);
    // Advance of each code point of one line as the line is drawn: runs of a script face
    // (Arabic, Thai) are shaped, so joined letters and stacked marks take the room they are
    // drawn in, and the advances of a run add up to its drawn width. Line breaks get 0.
    void ShapedAdvances(std::u32string_view text, int pixelSize, bool bold, std::vector<int>& out);
    // Whether the line has a character of a face that shapes (Arabic, Thai).
    bool NeedsShaping(std::u32string_view text);
    // Whether the face that draws this character has it in the style asked for.
    bool Draws(char32_t c, bool bold);

    // One line of text in `rgb` with alpha, cached on `renderer`: drawing it needs no color
    // modulation, which the software renderer does slowly. Null for empty text. The texture is
    // owned by the library and stays valid until the line falls out of the cache.
    SDL_Texture* LineTexture(SDL_Renderer* renderer, std::string_view utf8, int pixelSize, int& width, int& height,
                             bool bold = false, std::uint32_t rgb = 0xFFFFFF);
    // The same line as a surface (ARGB, owned by the caller); for tests and offscreen use.
    SDL_Surface* RenderLine(std::string_view utf8, int pixelSize, bool bold = false, std::uint32_t rgb = 0xFFFFFF);

    // Drops every cached texture (before the renderer they live on goes).
    void ClearTextures();
    std::size_t cachedLineCount() const { return lines_.size(); }
    std::size_t openFontCount() const { return fonts_.size(); }
    void SetCacheLimit(std::size_t lines) { cacheLimit_ = lines; }

private:
    struct Run {
        int face;
        std::string text;
    };
    TTF_Font* Font(int face, int pixelSize, bool bold);
    // Bold comes from the face's own bold cut (false: widened regular glyphs).
    bool HasBoldCut(int face) const;
    // `runOf`, when given, gets the run of each code point (-1 for line breaks).
    std::vector<Run> SplitRuns(std::u32string_view text, std::vector<int>* runOf = nullptr);
    std::vector<Run> SplitRuns(std::string_view utf8) { return SplitRuns(engine::DecodeUtf8(utf8)); }
    // The style a run is measured in: widened bold keeps the regular spacing.
    bool MeasureBold(int face, int pixelSize, bool bold);
    bool LineIsRightToLeft(std::string_view utf8);

    std::vector<Face> faces_;
    static constexpr int kProbePixels = 16;
    static constexpr std::size_t kMaxOpenFonts = 40;
    struct OpenFont {
        TTF_Font* font;
        std::uint64_t lastUse;
    };
    std::unordered_map<std::uint64_t, OpenFont> fonts_;  // (face, size, bold) -> open font
    std::uint64_t useClock_ = 0;
    std::unordered_map<char32_t, int> faceOf_;
    std::vector<bool> faceBroken_;
    std::vector<bool> boldBroken_;

    struct Line {
        std::string key;
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        int width, height;
    };
    std::list<Line> lines_;  // most recently used first
    std::unordered_map<std::string, std::list<Line>::iterator> lineIndex_;
    std::size_t cacheLimit_ = 512;
    std::string key_;
};

}  // namespace platform
