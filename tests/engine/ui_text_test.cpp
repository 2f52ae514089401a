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
