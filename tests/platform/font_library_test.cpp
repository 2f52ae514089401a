/*
 * Checks text drawing with the system's fonts: that each character gets a suitable face, that
 * measured and drawn widths agree, and that caches stay correct and bounded. The tests share one
 * font library, so sizes opened by one are still there for the next. Results are judged by face
 * labels, widths and inked columns rather than by exact pixels, which leaves room for small
 * differences in rendering. The last test builds no shared state and looks only at the failure
 * when no fonts exist.
 */
#include "engine/io/utf8.hpp"
#include "platform/sdl/font_library.hpp"
#include "platform/sdl/ttf_font_metrics.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::FontLibrary;

FontLibrary& Fonts() {
    // Built on first use and kept until the program ends, so the system's font folders are
    // searched once for these tests.
    static auto lib = std::make_unique<FontLibrary>(FontLibrary::FindSystemFaces());
    return *lib;
}

// Counts the columns that hold at least one pixel more than about half opaque. The surface must
// have 32-bit pixels with alpha in the top byte.
int InkColumns(SDL_Surface* s) {
    int cols = 0;
    SDL_LockSurface(s);
    for (int x = 0; x < s->w; ++x) {
        bool ink = false;
        for (int y = 0; y < s->h && !ink; ++y) {
            // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
            auto px = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
            ink = (px >> 24) > 128;
        }
        cols += ink;
    }
    SDL_UnlockSurface(s);
    return cols;
}

// Every character of every interface language has a face in the chain and draws ink.
TEST(FontLibrary, EveryInterfaceLanguageHasAFaceForEachCharacter) {
    auto dir = std::filesystem::path(PIXELART_SOURCE_DIR) / "resources/Localization/Interface";
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".xml") continue;
        ++languages;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        std::string sample;
        for (auto t : doc.document_element().children()) {
            std::string text = t.text().get();
            for (char32_t c : engine::DecodeUtf8(text)) {
                // Control characters, the zero-width joiners and the emoji variation selector have
                // no ink of their own, so a face need not have them.
                if (c < 0x20 || c == 0x200C || c == 0x200D || c == 0xFE0F) continue;
                EXPECT_GE(Fonts().FaceFor(c), 0) << entry.path().filename() << " U+" << std::hex << static_cast<int>(c);
                // Titles and buttons are bold: the bold cut must have what the regular one has.
                EXPECT_TRUE(Fonts().Draws(c, true)) << entry.path().filename() << " bold U+" << std::hex << static_cast<int>(c);
            }
            // Collects whole texts until the sample has at least 40 bytes. These are UTF-8 bytes,
            // so scripts with longer encodings give fewer characters.
            if (sample.size() < 40) sample += text + " ";
        }
        SDL_Surface* s = Fonts().RenderLine(sample, 24);
        ASSERT_NE(s, nullptr) << entry.path().filename();
        // A line of blanks would also have a width, so at least a quarter of its columns must be
        // inked.
        EXPECT_GT(InkColumns(s), s->w / 4) << entry.path().filename();
        SDL_FreeSurface(s);
    }
    // Guards against the loop passing because files were missing; adding a language means raising
    // this number.
    EXPECT_EQ(languages, 22);
}

TEST(FontLibrary, ScriptsGoToTheirOwnFaces) {
    // FaceFor gives an index into faces(), negative when no face has the character, so this helper
    // is only for characters known to have one.
    auto face = [](char32_t c) { return Fonts().faces()[static_cast<std::size_t>(Fonts().FaceFor(c))].label; };
    EXPECT_EQ(face(U'A'), "Noto Sans");
    EXPECT_EQ(face(U'\u0416'), "Noto Sans");  // zhe
    EXPECT_EQ(face(U'\u03A9'), "Noto Sans");  // omega
    // Noto Sans has no infinity; the CJK face has one, but the power-up counters want DejaVu's.
    EXPECT_EQ(face(U'\u221E'), "DejaVu Sans");
    EXPECT_TRUE(Fonts().Draws(U'\u221E', true));
    EXPECT_EQ(face(U'\u0645'), "Noto Sans Arabic");  // meem
    EXPECT_EQ(face(U'\u0E01'), "Noto Sans Thai");
    EXPECT_EQ(face(U'\u732B'), "Noto Sans CJK");
    EXPECT_EQ(face(U'\uAC00'), "Noto Sans CJK");
}

TEST(FontLibrary, MeasuresAndCachesLines) {
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    Fonts().Measure("Hello", 20, w1, h1);
    Fonts().Measure("Hello Hello", 20, w2, h2);
    EXPECT_GT(w1, 0);
    // Two words and the space between them must be wider than two words alone.
    EXPECT_GT(w2, 2 * w1);
    EXPECT_EQ(h1, h2);

    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    int tw = 0, th = 0;
    SDL_Texture* a = Fonts().LineTexture(r, "Hello", 20, tw, th);
    SDL_Texture* b = Fonts().LineTexture(r, "Hello", 20, tw, th);
    EXPECT_NE(a, nullptr);
    // The same pointer shows that the second call came from the cache and did not draw again.
    EXPECT_EQ(a, b);
    EXPECT_EQ(Fonts().LineTexture(r, "", 20, tw, th), nullptr);
    // The cache has to be emptied while the renderer is alive: destroying a renderer frees its
    // textures, and the cached pointers would then be dangling.
    Fonts().ClearTextures();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// Centred labels sit where the layout put them only when the line measured glyph by glyph is as
// wide as the line drawn; bold once measured a sixth wider than it drew.
TEST(FontLibrary, ALineMeasuredGlyphByGlyphIsAsWideAsItsDrawing) {
    platform::TtfFontMetrics metrics(Fonts());
    for (const char* text : {"What year were you born?", "Continue", "\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8",
                             "\xE8\xAE\xBE\xE7\xBD\xAE", "\u221e",
                             // Joined Arabic, with a vowel mark and digits; Thai with stacked marks
                             "\u0641\u064a \u0623\u064a \u0633\u0646\u0629 \u0648\u064f\u0644\u062f\u062a\u061f",
                             "\u0627\u0633\u062a\u062e\u062f\u0645 2013 \u0627\u0644\u0623\u0633\u0647\u0645",
                             "\u0e04\u0e38\u0e13\u0e40\u0e01\u0e34\u0e14\u0e1b\u0e35\u0e43\u0e14",
                             "\u0e43\u0e0a\u0e49\u0e25\u0e39\u0e01\u0e28\u0e23\u0e2b\u0e21\u0e38\u0e19\u0e27\u0e07\u0e25\u0e49\u0e2d",
                             "\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0438 \u0432 \u044d\u0442\u043e\u043c \u043f\u0440\u0438\u043b\u043e\u0436\u0435\u043d\u0438\u0438 \u0441\u043e\u0437\u0434\u0430\u043d\u044b \u043f\u043e \u043c\u043e\u0442\u0438\u0432\u0430\u043c \u0440\u0430\u0431\u043e\u0442"})
        for (int px : {12, 15, 26, 44, 72, 104})
            for (engine::FontStyle style : {engine::FontStyle::Normal, engine::FontStyle::Bold}) {
                const bool bold = style == engine::FontStyle::Bold;
                const std::u32string run = engine::DecodeUtf8(text);
                // Advances writes one value per code point into this buffer, so it is sized from
                // the decoded text, not from the UTF-8 bytes.
                std::vector<float> advances(run.size());
                metrics.Advances(run, static_cast<float>(px), style, advances);
                float measured = 0;
                for (float a : advances) measured += a;
                SDL_Surface* s = Fonts().RenderLine(text, px, bold);
                ASSERT_NE(s, nullptr);
                // Allows two pixels plus two percent for rounding, so a line measured at 300 may
                // differ by 8. That is far below the error of a sixth, which would be 50.
                EXPECT_NEAR(measured, static_cast<float>(s->w), 2.0f + 0.02f * measured) << text << " " << px << (bold ? " bold" : "");
                SDL_FreeSurface(s);
            }
}

TEST(FontLibrary, ManySizesDoNotKeepEveryFontFileOpen) {
    // A pinch draws numbers at every size on the way; each open size holds its file open.
    for (int px = 8; px < 300; px += 2) {
        int w = 0, h = 0;
        // The text mixes Latin digits and Arabic letters, so a size needs more than one face. The
        // loop goes through 146 sizes, far more than the 40 open fonts allowed below.
        Fonts().Measure("12 \u0645\u0648", px, w, h);
        ASSERT_GT(w, 0) << px;
    }
    EXPECT_LE(Fonts().openFontCount(), 40u);
    // Size 12 was used near the start of the loop, so this checks that a size can still be drawn
    // after many others have been opened.
    SDL_Surface* s = Fonts().RenderLine("0123456789", 12);
    ASSERT_NE(s, nullptr);
    EXPECT_GT(InkColumns(s), 10);
    SDL_FreeSurface(s);
}

TEST(FontLibrary, NoFontsIsAClearError) {
    auto empty = std::filesystem::temp_directory_path() / "pixelart-no-fonts-here";
    std::filesystem::create_directories(empty);
    try {
        FontLibrary::FindSystemFaces({empty});
        FAIL() << "expected FontError";
    } catch (const platform::FontError& e) {
        // The message has to name a package the user can install, not just report that nothing was
        // found.
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos);
    }
    std::filesystem::remove_all(empty);
}

}  // namespace
