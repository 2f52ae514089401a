#include <gtest/gtest.h>

#include <string>

#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "platform/headless/headless_runner.hpp"

using namespace engine;

namespace {

// Spans as "text|flags" joined by spaces: c=RRGGBBAA for a colour, b, i, u, s=N, l=id.
std::string Describe(const RichText& r) {
    std::string out;
    for (const auto& s : r.spans) {
        if (!out.empty()) out += " ";
        out += "[" + r.plain.substr(s.begin, s.end - s.begin) + "]";
        if (s.hasColor) {
            auto b = s.color.ToBytes();
            char hex[10];
            std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
            out += "c=" + std::string(hex);
        }
        if (s.bold) out += "b";
        if (s.italic) out += "i";
        if (s.underline) out += "u";
        if (s.size) out += "s=" + std::to_string(s.size);
        if (!s.link.empty()) out += "l=" + s.link;
    }
    return out;
}

}  // namespace

TEST(RichTextTest, TagsBecomeSpansAndEverythingElseStaysText) {
    struct Case {
        const char* in;
        const char* plain;
        const char* spans;
    } cases[] = {
        {"plain", "plain", "[plain]"},
        {"", "", "[]"},
        {"a <color=#2EB8FFFF>tag</color> b", "a tag b", "[a ] [tag]c=2EB8FFFF [ b]"},
        {"<color=#ff0000>red</color>", "red", "[red]c=FF0000FF"},
        {"<color=\"#00FF0080\">x</color>", "x", "[x]c=00FF0080"},
        {"<color=red>x</color>", "x", "[x]c=FF0000FF"},
        {"<b>bold <i>both</i></b> none", "bold both none", "[bold ]b [both]bi [ none]"},
        {"<size=40>big</size>", "big", "[big]s=40"},
        // the consent form's link markup, closed with a space before '>'
        {"Read <color=#80ff80><link=\"privacy_policy_id\"><u>the policy</u></link></color >.", "Read the policy.",
         "[Read ] [the policy]c=80FF80FFul=privacy_policy_id [.]"},
        // closing an outer tag closes what is open inside it
        {"<b>a<i>b</b>c", "abc", "[a]b [b]bi [c]"},
        // unknown, malformed or unmatched tags stay as written
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2", "[1 < 2 and 3 > 2]"},
        {"<blink>x</blink>", "<blink>x</blink>", "[<blink>x</blink>]"},
        {"<color=#12>x</color>", "<color=#12>x</color>", "[<color=#12>x</color>]"},
        {"<size=abc>x", "<size=abc>x", "[<size=abc>x]"},
        {"x</b>", "x</b>", "[x</b>]"},
        {"<b", "<b", "[<b]"},
        {"<<b>x</b>", "<x", "[<] [x]b"},
        // a tag left open runs to the end
        {"<u>open", "open", "[open]u"},
    };
    for (const auto& c : cases) {
        RichText r = RichText::Parse(c.in);
        EXPECT_EQ(r.plain, c.plain) << c.in;
        EXPECT_EQ(Describe(r), c.spans) << c.in;
    }
}

TEST(TextLayoutTest, WrapsAtSpacesAlignsAndFindsLinksUnderThePointer) {
    platform::HeadlessRunner runner;
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* n = Node::Create("Label", canvas);
    auto* rt = RectTransform::Of(n);
    const FontMetrics& fm = Text::fontMetrics();
    float a = fm.Advance(U'a', 20, FontStyle::Normal), sp = fm.Advance(U' ', 20, FontStyle::Normal);
    rt->SetSizeDelta({6 * a + sp + 1, 200});  // room for "aaa aaa" but not one more word
    auto* t = n->AddComponent<Text>();
    t->fontSize = 20;
    t->alignment = TextAnchor::UpperCenter;
    t->text = "aaa aaa <link=more><u>aaaa</u></link> aa";
    const TextLayout& lay = t->GenerateLayout();
    ASSERT_EQ(lay.lines.size(), 2u);
    EXPECT_FLOAT_EQ(lay.lines[0].width, 6 * a + sp);
    EXPECT_FLOAT_EQ(lay.lines[1].width, 6 * a + sp);
    // Centred lines start half the spare width in from the left edge.
    Rect r = rt->rect();
    const TextGlyph first = lay.glyphs[0];
    EXPECT_NEAR(first.x, r.xMin() + (r.width - lay.lines[0].width) / 2, 1e-3);
    EXPECT_NEAR(first.y + first.height, r.yMax(), 1e-3);

    // The link word opens the second line.
    const TextGlyph linked = lay.glyphs[lay.lines[1].firstGlyph];
    EXPECT_EQ(lay.rich.spans[static_cast<std::size_t>(linked.span)].link, "more");
    EXPECT_EQ(t->FindLinkAt({linked.x + 1, linked.y + 1}), "more");
    EXPECT_EQ(t->FindLinkAt({first.x + 1, first.y + 1}), "");
    Canvas::ForceUpdateCanvases();
    Vector3 screen = n->TransformPoint({linked.x + a * 2, linked.y + 2, 0});
    EXPECT_EQ(t->FindLinkAtScreenPoint(screen.xy()), "more");

    // Lines that do not fit the height are dropped unless overflow is allowed.
    rt->SetSizeDelta({6 * a + sp + 1, Text::fontMetrics().LineHeight(20) * 1.5f});
    EXPECT_EQ(t->GenerateLayout().lines.size(), 1u);
    EXPECT_EQ(t->FindLinkAt({linked.x + 1, linked.y + 1}), "");
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(t->GenerateLayout().lines.size(), 2u);

    // Without markup support the tags are characters like any other.
    t->supportRichText = false;
    EXPECT_EQ(t->GenerateLayout().rich.plain, t->text.get());
}

TEST(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    platform::HeadlessRunner runner;
    Node* n = Node::Create("Label");
    RectTransform::Of(n)->SetSizeDelta({1000, 50});
    auto* t = n->AddComponent<Text>();
    t->text = "one\ntwo";
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 40;
    const TextLayout& lay = t->GenerateLayout();
    EXPECT_LE(lay.height, 50.0f);
    EXPECT_GT(Text::fontMetrics().LineHeight(lay.fontSize + 1) * 2, 50.0f);  // one size up would not fit
}

namespace {

// The lines a wrapping label of `width` makes of `text`, each as its UTF-8 text.
std::vector<std::string> WrappedLines(const std::string& text, float width) {
    Node* n = Node::Create("Label");
    RectTransform::Of(n)->SetSizeDelta({width, 10000});
    auto* t = n->AddComponent<Text>();
    t->fontSize = 20;
    t->supportRichText = false;
    t->text = text;
    const TextLayout& lay = t->GenerateLayout();
    std::vector<std::string> lines;
    for (const TextLine& l : lay.lines) {
        const std::size_t from = lay.glyphs[l.firstGlyph].byte;
        const std::size_t to = l.firstGlyph + l.glyphCount < lay.glyphs.size()
                                   ? lay.glyphs[l.firstGlyph + l.glyphCount].byte
                                   : lay.rich.plain.size();
        lines.push_back(lay.rich.plain.substr(from, to - from));
    }
    Node::Destroy(n);
    return lines;
}

}  // namespace

// Texts without spaces break where the Unicode rules allow, and never between a letter and the
// marks written on it.
TEST(TextLayoutTest, WrapsByUnicodeRulesAndKeepsLettersWithTheirMarks) {
    platform::HeadlessRunner runner;
    struct Case {
        std::string text;
        char32_t letter;
        float widthInLetters;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa aaa aa", U'a', 7.5f, {"aaa aaa ", "aa"}},
        {"aaaaaaaaaa", U'a', 4.5f, {"aaaa", "aaaa", "aa"}},  // no break allowed: cut between letters
        {"\u65e5\u65e5\u65e5\u306e\u65e5", U'\u65e5', 2.5f, {"\u65e5\u65e5", "\u65e5\u306e", "\u65e5"}},
        // A letter with two marks (one cluster of three code points) stays whole even when it
        // alone is wider than the line.
        {"\u0e2a\u0e34\u0e4c\u0e2a\u0e34\u0e4c", U'\u0e2a', 2.0f, {"\u0e2a\u0e34\u0e4c", "\u0e2a\u0e34\u0e4c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float letter = Text::fontMetrics().Advance(c.letter, 20, FontStyle::Normal);
        EXPECT_EQ(WrappedLines(c.text, c.widthInLetters * letter + 0.5f), c.lines);
    }
    // Thai: whatever the width, no line starts with a mark, and the lines add up to the text.
    const float thaiLetter = Text::fontMetrics().Advance(U'\u0e01', 20, FontStyle::Normal);
    const std::string thai = "\u0e44\u0e21\u0e49\u0e01\u0e32\u0e22\u0e2a\u0e34\u0e17\u0e18\u0e34\u0e4c";  // magic wand
    for (float letters : {1.0f, 2.5f, 3.5f, 5.0f, 8.0f}) {
        SCOPED_TRACE(letters);
        const auto lines = WrappedLines(thai, letters * thaiLetter + 0.5f);
        std::string joined;
        for (const std::string& l : lines) {
            joined += l;
            ASSERT_FALSE(l.empty());
            ASSERT_GE(l.size(), 3u);  // Thai letters are three bytes each
            const char32_t first = (l[0] & 0x0F) << 12 | (l[1] & 0x3F) << 6 | (l[2] & 0x3F);
            for (char32_t mark : {U'\u0e31', U'\u0e34', U'\u0e35', U'\u0e36', U'\u0e37', U'\u0e38', U'\u0e39',
                                  U'\u0e47', U'\u0e48', U'\u0e49', U'\u0e4a', U'\u0e4b', U'\u0e4c'})
                EXPECT_NE(first, mark) << "line \"" << l << "\" starts with a mark";
        }
        EXPECT_EQ(joined, thai);
    }
}
