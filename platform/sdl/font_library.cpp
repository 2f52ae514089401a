/*
 * Turns UTF-8 lines into measured widths, surfaces and cached textures, using several font files
 * for one line. Text is decoded and cut by SplitRuns into runs that share a face, with FaceFor
 * choosing the face; measuring and drawing then go run by run through Font, which opens faces on
 * demand and closes old ones. Measuring and drawing must split and style the text alike, or cursor
 * positions and line widths drift from the picture. Lookups change shared caches, so even
 * measuring calls modify the object.
 */
#include "platform/sdl/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/io/utf8.hpp"

namespace platform {

namespace {

// The main, supplement and extended blocks, then the two ranges of presentation forms.
bool IsArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
           (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool IsHebrew(char32_t c) { return c >= 0x0590 && c <= 0x05FF; }
bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
// Arrows, mathematical and technical signs, shapes, dingbats.
bool IsSymbol(char32_t c) { return c >= 0x2190 && c <= 0x2BFF; }
bool IsStrongRtl(char32_t c) { return IsArabic(c) || IsHebrew(c); }
// The open upper end also takes in the Arabic presentation forms, so a caller must ask IsStrongRtl
// first, as LineIsRightToLeft does. Digits and ASCII punctuation are not strong and decide
// nothing.
bool IsStrongLtr(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c < 0x0590) || c >= 0x0900;
}
// Characters that belong to no script: they stay with the run around them.
bool IsNeutral(char32_t c) {
    // Below 0x80 everything but letters is neutral, digits included; above it, only the general
    // punctuation block is.
    return c < 0x80 ? !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) : (c >= 0x2000 && c <= 0x206F);
}
// Marks that combine with the character before them must be shaped in the same run.
bool IsCombining(char32_t c) {
    // The ranges cover general, Arabic and Thai marks, the two zero-width joiner controls and the
    // variation selectors. U+0E32 and U+0E33 are left out because these Thai vowels take room of
    // their own.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x0E31 && c <= 0x0E3A && c != 0x0E32 && c != 0x0E33) || (c >= 0x0E47 && c <= 0x0E4E) ||
           c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F);
}

// Returns the first regular file with this exact name, or an empty path. Roots are tried in the
// order given, and the error codes turn unreadable or absent folders into a miss instead of an
// exception.
std::filesystem::path FindFile(const std::vector<std::filesystem::path>& roots, const std::string& name) {
    for (const auto& root : roots) {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        // The usual Debian place first, then anywhere below the root.
        for (const char* sub : {"truetype/dejavu", "truetype/noto", "opentype/noto"}) {
            auto p = root / sub / name;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
        // An error while walking ends the search of this root only; the next root is still tried.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == name && it->is_regular_file(ec)) return it->path();
        }
    }
    return {};
}

}  // namespace

std::vector<FontLibrary::Face> FontLibrary::FindSystemFaces(const std::vector<std::filesystem::path>& rootsIn) {
    std::vector<std::filesystem::path> roots = rootsIn;
    if (roots.empty()) roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    struct Wanted {
        const char* label;
        const char* file;
        const char* boldFile;
        long index;
        const char* script;
        bool rtl;
        bool symbols;
    };
    // Order matters: the first face that has a character draws it.
    static const Wanted wanted[] = {
        {"Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, nullptr, false, false},
        {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, "Arab", true, false},
        {"Noto Sans Thai", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0, "Thai", false, false},
        {"Noto Sans CJK", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, nullptr, false, false},
        // Noto Sans lacks signs such as the infinity of the power-up counters.
        {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0, nullptr, false, true},
    };
    std::vector<Face> faces;
    for (const auto& w : wanted) {
        auto p = FindFile(roots, w.file);
        if (p.empty()) {
            // A missing face only shortens the chain. The call fails further down when not one of
            // the wanted files was found.
            engine::Log::Warn("font {} ({}) is not installed; some languages may not draw", w.label, w.file);
            continue;
        }
        // A missing bold cut is no fault: bold then widens the regular glyphs.
        faces.push_back({w.label, p, w.index, w.script, w.rtl, FindFile(roots, w.boldFile), w.index, w.symbols});
    }
    if (faces.empty())
        throw FontError("no interface font found under /usr/share/fonts; install the Debian packages "
                        "fonts-dejavu-core, fonts-noto-core and fonts-noto-cjk");
    return faces;
}

FontLibrary::FontLibrary(std::vector<Face> faces) : faces_(std::move(faces)) {
    if (faces_.empty()) throw FontError("no fonts given");
    if (TTF_Init() != 0) throw FontError(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    faceBroken_.assign(faces_.size(), false);
    boldBroken_.assign(faces_.size(), false);
    bool any = false;
    // The loop does not stop at the first success: opening every face at the probing size marks
    // the broken ones now and puts the others in the cache for FaceFor.
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (Font(i, kProbePixels, false)) any = true;
    if (!any) {
        // The destructor does not run when a constructor throws, so TTF_Init has to be balanced
        // here.
        TTF_Quit();
        throw FontError("none of the interface fonts could be opened (" + faces_.front().file.string() + " ...)");
    }
}

// Cached textures go first, so their renderer must still exist unless ClearTextures has already
// been called. Fonts must be closed before TTF_Quit shuts the library down.
FontLibrary::~FontLibrary() {
    ClearTextures();
    for (auto& [k, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    TTF_Quit();
}

// Returns the cached or newly opened font, or null for an index out of range or a broken face. One
// failed open of the regular file rules the face out at every size, which also keeps the warning
// from repeating. The pointer stays owned by the cache, and a later call may close it to make
// room, so callers fetch it again for each run instead of keeping it.
TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold) {
    if (face < 0 || face >= static_cast<int>(faces_.size()) || faceBroken_[static_cast<std::size_t>(face)]) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Bit 0 holds the style, the bits from 1 the size and the bits from 32 the face. Face 1 at
    // size 16 in bold gives (1 << 32) + 32 + 1.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | (static_cast<std::uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.font;
    }
    // Every open font holds its file open; a pinch passes through many sizes, so the least
    // recently used go (the probing size stays, it answers which face has a character).
    if (fonts_.size() >= kMaxOpenFonts) {
        auto oldest = fonts_.end();
        // Shifting out the style bit and masking 31 bits recovers the size from the key. If only
        // fonts of the probing size are open, nothing is closed and the count may pass the limit.
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (((it->first >> 1) & 0x7FFFFFFF) != static_cast<std::uint64_t>(kProbePixels) &&
                (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != fonts_.end()) {
            TTF_CloseFont(oldest->second.font);
            fonts_.erase(oldest);
        }
    }
    const Face& f = faces_[static_cast<std::size_t>(face)];
    TTF_Font* font = nullptr;
    if (bold && HasBoldCut(face)) {
        font = TTF_OpenFontIndex(f.boldFile.string().c_str(), pixelSize, f.boldIndex);
        if (!font) {
            engine::Log::Warn("cannot open font {}: {}; bold is drawn from the regular face", f.boldFile.string(), TTF_GetError());
            // From here on HasBoldCut answers false for this face, so measuring switches to the
            // regular spacing as well.
            boldBroken_[static_cast<std::size_t>(face)] = true;
        }
    }
    // True when the face has no usable bold cut. The widened regular font is stored under the bold
    // key, so its style never leaks into the regular entry.
    const bool widened = bold && !font;
    if (!font) font = TTF_OpenFontIndex(f.file.string().c_str(), pixelSize, f.index);
    if (!font) {
        engine::Log::Warn("cannot open font {}: {}", f.file.string(), TTF_GetError());
        faceBroken_[static_cast<std::size_t>(face)] = true;
        return nullptr;
    }
    if (widened) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Script and direction belong to the open font, so they are set once here and apply to every
    // later measurement and drawing with it.
    if (f.script) TTF_SetFontScriptName(font, f.script);
    if (f.rightToLeft) TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    fonts_[key] = {font, ++useClock_};
    return font;
}

// Searches in three passes: faces made for the character's script, then for signs the first face
// and the symbol faces, then the whole chain in order. The tests use the regular style at the
// probing size, so the choice does not depend on the size or weight asked for later.
int FontLibrary::FaceFor(char32_t c) {
    if (auto it = faceOf_.find(c); it != faceOf_.end()) return it->second;
    int found = -1;
    // Script faces go first for their own letters: a general face may have the shapes but not
    // the joining and mark rules.
    for (int i = 0; i < static_cast<int>(faces_.size()) && found < 0; ++i) {
        const Face& f = faces_[static_cast<std::size_t>(i)];
        bool own = f.script && ((IsArabic(c) && std::string_view(f.script) == "Arab") ||
                                (IsThai(c) && std::string_view(f.script) == "Thai"));
        if (own)
            if (TTF_Font* font = Font(i, kProbePixels, false); font && TTF_GlyphIsProvided32(font, c)) found = i;
    }
    auto has = [&](int i) {
        TTF_Font* font = Font(i, kProbePixels, false);
        return font && TTF_GlyphIsProvided32(font, c);
    };
    // A sign the text face lacks comes from the symbol face, drawn to go with Latin text, not
    // from the full-width forms of the CJK face before it.
    if (found < 0 && IsSymbol(c)) {
        if (has(0)) found = 0;
        for (int i = 0; i < static_cast<int>(faces_.size()) && found < 0; ++i)
            if (faces_[static_cast<std::size_t>(i)].symbols && has(i)) found = i;
    }
    for (int i = 0; i < static_cast<int>(faces_.size()) && found < 0; ++i)
        if (has(i)) found = i;
    // A result of -1 is stored too, so a character that no face has is searched for only once.
    faceOf_[c] = found;
    return found;
}

// The first strong character decides. A line of "12: " followed by an Arabic letter is
// right-to-left, because digits, the colon and the space are passed over; an empty line or one of
// digits alone is left-to-right.
bool FontLibrary::LineIsRightToLeft(std::string_view utf8) {
    for (char32_t c : engine::DecodeUtf8(utf8)) {
        if (IsStrongRtl(c)) return true;
        if (IsStrongLtr(c)) return false;
    }
    return false;
}

// Cuts the text into runs in reading order, starting a new one when the face changes. With a text
// face 0 and an Arabic face 1, "a1 " plus an Arabic letter plus "5" gives three runs: "a1 " in
// face 0, the letter in face 1 and "5" in face 0 again. Line breaks are dropped from the run text,
// and each other code point adds exactly one, which ShapedAdvances relies on.
std::vector<FontLibrary::Run> FontLibrary::SplitRuns(std::u32string_view text, std::vector<int>* runOf) {
    std::vector<Run> runs;
    if (runOf) runOf->assign(text.size(), -1);
    // Broken sequences come out as U+FFFD, drawn as such.
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n' || c == '\r') continue;
        int face = -1;
        if (!runs.empty()) {
            int cur = runs.back().face;
            TTF_Font* f = Font(cur, kProbePixels, false);
            // Inside a right-to-left run only spaces and marks stay; digits and Latin signs keep
            // their own left-to-right order as a run of their own.
            bool rtl = faces_[static_cast<std::size_t>(cur)].rightToLeft;
            bool neutral = rtl ? (c == ' ' || c == 0xA0) : IsNeutral(c);
            // A mark stays even if the current face lacks it, since shaping needs it beside its
            // base. A neutral character stays only if the face can draw it; otherwise it gets a
            // face of its own choice below.
            if (IsCombining(c) || (neutral && f && TTF_GlyphIsProvided32(f, c))) face = cur;
        }
        if (face < 0) face = FaceFor(c);
        if (face < 0) {
            // Nothing has it: draw the replacement mark of the first face rather than nothing.
            face = runs.empty() ? 0 : runs.back().face;
            c = U'\uFFFD';
        }
        if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
        engine::AppendUtf8(runs.back().text, c);
        if (runOf) (*runOf)[i] = static_cast<int>(runs.size()) - 1;
    }
    return runs;
}

// The first face that opens sets the height, so it does not vary with the text. RenderLine can
// still return a taller surface when another face reaches further up or down.
int FontLibrary::LineHeight(int pixelSize) {
    TTF_Font* f = Font(0, pixelSize, false);
    for (int i = 1; !f && i < static_cast<int>(faces_.size()); ++i) f = Font(i, pixelSize, false);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

// Picks the face in the same way as LineHeight, so the difference of the two is the room below the
// baseline of one and the same font.
int FontLibrary::Ascent(int pixelSize) {
    TTF_Font* f = Font(0, pixelSize, false);
    for (int i = 1; !f && i < static_cast<int>(faces_.size()); ++i) f = Font(i, pixelSize, false);
    return f ? TTF_FontAscent(f) : pixelSize;
}

bool FontLibrary::HasBoldCut(int face) const {
    const auto i = static_cast<std::size_t>(face);
    return face >= 0 && i < faces_.size() && !faces_[i].boldFile.empty() && !boldBroken_[i];
}

// FaceFor looks at regular glyphs only, and a bold cut may hold fewer characters, so the font in
// the requested style is asked again.
bool FontLibrary::Draws(char32_t c, bool bold) {
    const int face = FaceFor(c);
    TTF_Font* f = face >= 0 ? Font(face, kProbePixels, bold) : nullptr;
    return f && TTF_GlyphIsProvided32(f, c);
}

bool FontLibrary::MeasureBold(int face, int pixelSize, bool bold) {
    // Widened bold keeps the regular spacing when a line is shaped; the widened glyph's own
    // metrics would add the widening to every character and measure the line too wide.
    if (!bold || face < 0) return false;
    // The result is ignored on purpose: opening the bold font is what reveals a cut that cannot be
    // used and sets boldBroken_, which HasBoldCut reads next. Without this call the first
    // measurement could assume a bold cut that the drawing then does without.
    Font(face, pixelSize, true);
    return HasBoldCut(face);
}

// Gives the advance of the character standing alone. Text in a script face changes width when
// letters join, so it needs ShapedAdvances; NeedsShaping tells the two cases apart.
int FontLibrary::GlyphAdvance(char32_t c, int pixelSize, bool bold) {
    int face = FaceFor(c);
    bold = MeasureBold(face, pixelSize, bold);
    TTF_Font* f = face >= 0 ? Font(face, pixelSize, bold) : nullptr;
    int minx, maxx, miny, maxy, advance = 0;
    if (!f || TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
}

// The script of the letter is not enough: if a general face ends up drawing it, its run is not
// treated as shaped and single advances apply.
bool FontLibrary::NeedsShaping(std::u32string_view text) {
    for (char32_t c : text)
        if (IsArabic(c) || IsThai(c))
            if (int face = FaceFor(c); face >= 0 && faces_[static_cast<std::size_t>(face)].script) return true;
    return false;
}

// Walks the runs and the original text side by side and writes one advance per code point. Entries
// start at 0, which is what line breaks keep. Shaped runs measure a growing prefix for every
// letter, so the cost rises with the square of the run length.
void FontLibrary::ShapedAdvances(std::u32string_view text, int pixelSize, bool bold, std::vector<int>& out) {
    out.assign(text.size(), 0);
    std::vector<int> runOf;
    const std::vector<Run> runs = SplitRuns(text, &runOf);
    std::size_t i = 0;
    std::string prefix;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const bool shaped = faces_[static_cast<std::size_t>(run.face)].script != nullptr;
        TTF_Font* f = Font(run.face, pixelSize, MeasureBold(run.face, pixelSize, bold));
        int drawn = 0;
        // The loop has no step of its own because DecodeUtf8At moves pos past the character it
        // reads.
        for (std::size_t pos = 0; pos < run.text.size();) {
            while (i < text.size() && runOf[i] != static_cast<int>(r)) ++i;
            const char32_t c = engine::DecodeUtf8At(run.text, pos);
            if (i >= text.size()) break;
            int advance = 0;
            if (f && shaped) {
                // Each letter takes what it adds to the shaped run so far: its joined form, or
                // nothing for a mark that stacks on the letter before.
                prefix.assign(run.text, 0, pos);
                int w = 0, h = 0;
                if (TTF_SizeUTF8(f, prefix.c_str(), &w, &h) == 0) {
                    advance = w - drawn;
                    drawn = w;
                }
            } else if (f) {
                int minx, maxx, miny, maxy;
                if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
            }
            out[i++] = advance;
        }
    }
}

// Adds up the shaped widths of the runs in the regular style; a run that cannot be measured adds
// nothing. The height is that of one line even for empty text.
void FontLibrary::Measure(std::string_view utf8, int pixelSize, int& width, int& height) {
    width = 0;
    height = LineHeight(pixelSize);
    for (const Run& r : SplitRuns(utf8)) {
        TTF_Font* f = Font(r.face, pixelSize, false);
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0) width += w;
    }
}

// Draws each run to its own surface, then copies them onto one transparent surface along a common
// baseline. Returns null when there is no text or no run could be drawn; a single failed run is
// left out.
SDL_Surface* FontLibrary::RenderLine(std::string_view utf8, int pixelSize, bool bold, std::uint32_t rgb) {
    auto runs = SplitRuns(utf8);
    if (runs.empty()) return nullptr;
    // Only the order of the runs is turned: A, B, C are placed as C, B, A from the left. Letters
    // inside a run are ordered by the font's own direction.
    if (LineIsRightToLeft(utf8)) std::reverse(runs.begin(), runs.end());
    const int ascent = Ascent(pixelSize);
    const int lineH = LineHeight(pixelSize);
    struct Part {
        SDL_Surface* s;
        int baseline;
    };
    std::vector<Part> parts;
    // Room above and below the baseline grows separately. With an ascent of 17 and a line height
    // of 22 it starts at 17 and 5; a run with ascent 19 and height 26 raises it to 19 and 7, so
    // the surface is 26 high and the first font's text starts at y = 2.
    int totalW = 0, above = ascent, below = lineH - ascent;
    for (const Run& r : runs) {
        TTF_Font* f = Font(r.face, pixelSize, bold);
        if (!f) continue;
        SDL_Color ink{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), ink);
        if (!s) continue;
        int a = TTF_FontAscent(f);
        parts.push_back({s, a});
        totalW += s->w;
        above = std::max(above, a);
        below = std::max(below, s->h - a);
    }
    if (parts.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, totalW), above + below, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        int x = 0;
        for (auto& p : parts) {
            // Copies color and alpha unchanged; blending onto the transparent surface would alter
            // the soft edges.
            SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, above - p.baseline, p.s->w, p.s->h};
            SDL_BlitSurface(p.s, nullptr, out, &dst);
            x += p.s->w;
        }
    }
    // The parts are freed even when the joined surface could not be created.
    for (auto& p : parts) SDL_FreeSurface(p.s);
    return out;
}

SDL_Texture* FontLibrary::LineTexture(SDL_Renderer* renderer, std::string_view utf8, int pixelSize, int& width,
                                      int& height, bool bold, std::uint32_t rgb) {
    width = height = 0;
    if (utf8.empty()) return nullptr;
    // One buffer for every lookup: a frame asks for many lines and most are in the cache.
    std::string& key = key_;
    // Everything that changes the picture goes into the key: size 16, bold and white give
    // "16b16777215/", then the renderer's address, a separator and the text. The top byte of the
    // color is masked off because RenderLine ignores it too.
    key.clear();
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += std::to_string(rgb & 0xFFFFFF);
    key += '/';
    key += std::to_string(reinterpret_cast<std::uintptr_t>(renderer));
    key += '\x1f';
    key += utf8;
    if (auto it = lineIndex_.find(key); it != lineIndex_.end()) {
        // splice moves the entry to the front without copying it, so the iterator held in
        // lineIndex_ stays valid.
        lines_.splice(lines_.begin(), lines_, it->second);
        width = it->second->width;
        height = it->second->height;
        return it->second->texture;
    }
    SDL_Surface* s = RenderLine(utf8, pixelSize, bold, rgb);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    width = s->w;
    height = s->h;
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    lines_.push_front({key, renderer, t, width, height});
    lineIndex_[key] = lines_.begin();
    while (lines_.size() > cacheLimit_) {
        SDL_DestroyTexture(lines_.back().texture);
        // The index entry goes first, since its key is read from the line that pop_back destroys.
        lineIndex_.erase(lines_.back().key);
        lines_.pop_back();
    }
    return t;
}

// List and index are emptied together, as the index holds iterators into the list. Texture
// pointers handed out earlier are invalid afterwards.
void FontLibrary::ClearTextures() {
    for (auto& l : lines_) SDL_DestroyTexture(l.texture);
    lines_.clear();
    lineIndex_.clear();
}

}  // namespace platform
