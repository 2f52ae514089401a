#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/layout_property.hpp"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A run of the visible text with its markup. Offsets are bytes into RichText::plain.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool hasColor = false;
    Color color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int size = 0;      // 0: the text's own size
    std::string link;  // id of the <link> around it, empty when none
};

// Markup of interface texts: <color=#RRGGBB>, <color=#RRGGBBAA> (or a colour name such as red),
// <b>, <i>, <u>, <size=N>, <link=id> (quotes around values allowed), each closed by its </tag>
// (a space before the '>' is accepted). Tags nest. A tag that is not one of these, or is
// malformed, or a closing tag with nothing open to close, stays in the text as written; tags
// still open at the end apply to the end.
struct RichText {
    std::string plain;            // the text without markup
    std::vector<TextSpan> spans;  // cover `plain` in order, without gaps

    static RichText Parse(std::string_view marked);
    // Only the markup-free text: for counting characters or measuring.
    static std::string Strip(std::string_view marked) { return Parse(marked).plain; }
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name; false when it is none of these.
    static bool ParseColor(std::string_view value, Color& out);
};

// Glyph sizes for laying out text. The platform installs the metrics of its real font; the
// default is a fixed approximation (half the size per Latin letter, the full size per wide
// character) so layouts and link hit tests work without one.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual float Advance(char32_t c, float fontSize, FontStyle style) const;
    // One advance per code point of a run drawn in one style and size. A shaping renderer joins
    // Arabic letters and stacks Thai marks, so such a run is not the sum of its letters alone.
    virtual void Advances(std::u32string_view run, float fontSize, FontStyle style, std::span<float> out) const;
    virtual float LineHeight(float fontSize) const { return fontSize * 1.15f; }
};

// One laid-out glyph in the text's own coordinates (x from the rect's left, baseline y).
struct TextGlyph {
    char32_t codepoint = 0;
    std::size_t byte = 0;  // into RichText::plain
    int span = 0;
    int line = 0;
    float x = 0, y = 0, advance = 0, height = 0;
};

struct TextLine {
    std::size_t firstGlyph = 0, glyphCount = 0;
    float width = 0;
    float top = 0, height = 0;  // top edge in the text's coordinates (y up), line height
};

struct TextLayout {
    RichText rich;
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    float fontSize = 0;  // after best fit
    float width = 0, height = 0;  // extent of the laid-out lines
};

// A label. `text` is kept as written, markup included; renderers draw TextLayout (from
// GenerateLayout), which holds the visible characters with their span colours, underlines and links.
class Text : public ComponentT<Text, Graphic> {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }  // dark grey reads on light panels

    LayoutProperty<std::string> text;
    LayoutProperty<int> fontSize{14};
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Truncate leaves out lines below the rectangle (the first line always shows).
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    // Shrinks the size (down to resizeTextMinSize) until the text fits the rectangle.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10, resizeTextMaxSize = 40;

    // Lays the text out in its rectangle (cached until something changes; the reference holds
    // until the next call).
    const TextLayout& GenerateLayout() const;
    // The link id under a point in the node's own coordinates (see
    // RectTransformUtility::ScreenPointToLocalPointInRectangle), or "" when none.
    std::string FindLinkAt(Vector2 localPoint) const;
    std::string FindLinkAtScreenPoint(Vector2 screenPoint) const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    static void SetFontMetrics(std::shared_ptr<const FontMetrics> metrics);
    static const FontMetrics& fontMetrics();

private:
    TextLayout Layout(float width, bool wrap, float size) const;
    mutable TextLayout cache_;
    mutable std::uint64_t cacheKey_ = 0;
    mutable bool cacheValid_ = false;  // false until the first layout
    static inline std::shared_ptr<const FontMetrics> metrics_;
    static inline std::uint64_t metricsVersion_ = 0;
};

}  // namespace engine
