/*
 * Turns a string with simple tags into placed glyphs. RichText::Parse splits it into plain text
 * and style spans, Layout measures that text and breaks it into lines at one font size, and
 * GenerateLayout picks the size, drops lines that do not fit and moves the rest into the
 * rectangle. Spans and glyphs point into the plain text by byte offset, so shortening the text
 * means adjusting them too. GenerateLayout keeps its last result under a hash of its inputs, while
 * the preferred sizes call Layout directly and bypass that cache.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/io/utf8.hpp"
#include "engine/ui/line_breaks.hpp"

namespace engine {

// ---- Markup

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Removes one pair of matching quotes after trimming. Spaces inside the quotes stay, and an
// unpaired quote remains part of the value.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return s;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One open tag. It holds the complete style inside the tag, not just the change, so closing a tag
// only has to read the entry below it.
struct Open {
    std::string tag;
    TextSpan style;  // the style inside this tag
};

}  // namespace

// Returns false and leaves out untouched unless the value is a listed name, in upper or lower
// case, or # followed by 3, 4, 6 or 8 hex digits. Without an alpha part the colour is opaque.
bool RichText::ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        for (char c : h)
            if (Hex(c) < 0) return false;
        auto byte = [&](std::size_t i) { return static_cast<float>(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
        // A single digit stands for itself doubled: the 8 in #f80 gives 8 * 17 = 136, the same as
        // 88 in #ff8800. The loop above has already ruled out -1 from Hex.
        auto nib = [&](std::size_t i) { return static_cast<float>(Hex(h[i]) * 17) / 255.0f; };
        switch (h.size()) {
            case 3: out = {nib(0), nib(1), nib(2), 1}; return true;
            case 4: out = {nib(0), nib(1), nib(2), nib(3)}; return true;
            case 6: out = {byte(0), byte(2), byte(4), 1}; return true;
            case 8: out = {byte(0), byte(2), byte(4), byte(6)}; return true;
            default: return false;
        }
    }
    static const struct {
        const char* name;
        Color c;
    } names[] = {{"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},        {"red", {1, 0, 0, 1}},
                 {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
                 {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},         {"aqua", {0, 1, 1, 1}},
                 {"magenta", {1, 0, 1, 1}},       {"orange", {1, 0.647f, 0, 1}},  {"purple", {0.5f, 0, 0.5f, 1}},
                 {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
                 {"navy", {0, 0, 0.5f, 1}},       {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"teal", {0, 0.5f, 0.5f, 1}}};
    std::string l = Lower(v);
    for (const auto& n : names)
        if (l == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

RichText RichText::Parse(std::string_view s) {
    RichText out;
    std::vector<Open> stack;
    TextSpan current;  // style of the text being read
    std::size_t spanStart = 0;
    // Ends the run read so far and stamps it with the current style, so it must be called before
    // current changes. Nothing is added for an empty run: in "a<b></b>c" the bold run is empty,
    // and "c" merges with "a" into one span from 0 to 2.
    auto cut = [&] {
        if (out.plain.size() > spanStart) {
            TextSpan sp = current;
            sp.begin = spanStart;
            sp.end = out.plain.size();
            // Neighbouring runs of one style become one span.
            if (!out.spans.empty()) {
                TextSpan& prev = out.spans.back();
                if (prev.end == sp.begin && prev.hasColor == sp.hasColor && (!sp.hasColor || prev.color == sp.color) &&
                    prev.bold == sp.bold && prev.italic == sp.italic && prev.underline == sp.underline &&
                    prev.size == sp.size && prev.link == sp.link) {
                    prev.end = sp.end;
                    spanStart = out.plain.size();
                    return;
                }
            }
            out.spans.push_back(sp);
        }
        spanStart = out.plain.size();
    };

    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            out.plain.push_back(s[i++]);
            continue;
        }
        std::size_t close = s.find('>', i + 1);
        std::size_t nextOpen = s.find('<', i + 1);
        // A '<' with no '>' after it, or with another '<' coming first, is ordinary text. In "1 <
        // 2 <b>x</b>" the first one is kept and parsing resumes at the next character.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            out.plain.push_back(s[i++]);
            continue;
        }
        std::string_view body = s.substr(i + 1, close - i - 1);
        bool closing = !body.empty() && body[0] == '/';
        if (closing) {
            std::string name = Lower(Trim(body.substr(1)));
            auto it = std::find_if(stack.rbegin(), stack.rend(), [&](const Open& o) { return o.tag == name; });
            // A closing tag that matches nothing open is shown as typed.
            if (it == stack.rend()) {
                out.plain.append(s.substr(i, close - i + 1));
                i = close + 1;
                continue;
            }
            cut();
            // Searching from the top finds the innermost match, and tags opened inside it close
            // with it. For "<b><i>x</b>y" the stack is b, i; the match is b, keep is 0, and y is
            // neither bold nor italic.
            auto keep = static_cast<std::size_t>(stack.rend() - it) - 1;  // index of the matched tag
            // Style outside the matched tag: what was in force when it opened.
            stack.resize(keep);
            current = stack.empty() ? TextSpan{} : stack.back().style;
            i = close + 1;
            continue;
        }
        std::string_view name = body, value;
        bool hasValue = false;
        if (auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
            hasValue = true;
        }
        std::string tag = Lower(Trim(name));
        // Starting from a copy of the current style lets nested tags add up, and a rejected tag
        // leaves current unchanged.
        TextSpan next = current;
        bool ok = false;
        if (tag == "b" && !hasValue) {
            next.bold = ok = true;
        } else if (tag == "i" && !hasValue) {
            next.italic = ok = true;
        } else if (tag == "u" && !hasValue) {
            next.underline = ok = true;
        } else if (tag == "color" && hasValue) {
            Color c;
            if (ParseColor(value, c)) {
                next.hasColor = true;
                next.color = c;
                ok = true;
            }
        } else if (tag == "size" && hasValue) {
            std::string v(Unquote(value));
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // The whole value must be a number, so "12px" fails at the 'p'. The upper bound also
            // rejects the huge result strtol gives on overflow.
            if (!v.empty() && end && *end == '\0' && n > 0 && n <= 1000) {
                next.size = static_cast<int>(n);
                ok = true;
            }
        } else if (tag == "link" && hasValue) {
            next.link = std::string(Unquote(value));
            ok = !next.link.empty();
        }
        // Unknown tags and bad values appear in the text as typed, brackets included.
        if (!ok) {
            out.plain.append(s.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        cut();
        current = next;
        stack.push_back({tag, next});
        i = close + 1;
    }
    // Tags still open here simply run to the end of the text.
    cut();
    // There is at least one span even for empty text, because Layout indexes the list with size()
    // - 1.
    if (out.spans.empty()) out.spans.push_back(TextSpan{});
    return out;
}

// ---- Metrics

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

const FontMetrics& DefaultMetrics() {
    static const FontMetrics m;
    return m;
}

// One mixing step. The result depends on the order of the calls, so swapping two inputs changes
// the key.
std::uint64_t Hash(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
std::uint64_t HashF(std::uint64_t h, float f) {
    std::uint32_t u;
    // Hashes the exact bits, so even a tiny change of a size gives a new key. 0 and -0 count as
    // different, which costs only a rebuild.
    std::memcpy(&u, &f, sizeof u);
    return Hash(h, u);
}

}  // namespace

// Estimates the width from the kind of character alone, as a share of the font size. A bold Latin
// letter at size 20 is 0.55 * 1.05 * 20 = 11.55 wide; italic does not change the width.
float FontMetrics::Advance(char32_t c, float size, FontStyle style) const {
    float w = c == U' ' ? 0.3f : c == U'\t' ? 1.2f : IsWide(c) ? 1.0f : 0.55f;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) w *= 1.05f;
    return w * size;
}

// Writes no further than the shorter of the two ranges. Layout passes a zeroed buffer as long as
// the run.
void FontMetrics::Advances(std::u32string_view run, float size, FontStyle style, std::span<float> out) const {
    for (std::size_t i = 0; i < run.size() && i < out.size(); ++i) out[i] = Advance(run[i], size, style);
}

void Text::SetFontMetrics(std::shared_ptr<const FontMetrics> metrics) {
    metrics_ = std::move(metrics);
    // The version is part of the key in GenerateLayout, so layouts cached with the earlier metrics
    // no longer match.
    ++metricsVersion_;
    LayoutRebuilder::MarkDirty();
}

const FontMetrics& Text::fontMetrics() { return metrics_ ? *metrics_ : DefaultMetrics(); }

// ---- Text

TextLayout Text::Layout(float width, bool wrap, float size) const {
    TextLayout out;
    out.fontSize = size;
    if (supportRichText) {
        // The repaired string is a temporary that lives until the end of this statement. Parse
        // copies what it keeps, so no view into it remains.
        out.rich = RichText::Parse(IsValidUtf8(text.get()) ? std::string_view(text.get()) : std::string_view(ToValidUtf8(text.get())));
    } else {
        out.rich.plain = ToValidUtf8(text.get());
        TextSpan all;
        all.end = out.rich.plain.size();
        out.rich.spans.push_back(all);
    }
    if (!IsValidUtf8(out.rich.plain)) out.rich.plain = ToValidUtf8(out.rich.plain);
    const FontMetrics& fm = fontMetrics();
    const std::string& p = out.rich.plain;
    const auto& spans = out.rich.spans;

    // Tags can add bold or italic to the component's own style but cannot take it away.
    auto styleOf = [&](const TextSpan& sp) {
        bool b = sp.bold || fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
        bool it = sp.italic || fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
        return b && it ? FontStyle::BoldAndItalic : b ? FontStyle::Bold : it ? FontStyle::Italic : FontStyle::Normal;
    };

    // Glyphs with advances, in order; lines broken at '\n' and, when wrapping, where the Unicode rules allow.
    std::vector<TextGlyph>& g = out.glyphs;
    std::size_t spanIdx = 0;
    for (std::size_t i = 0; i < p.size();) {
        while (spanIdx + 1 < spans.size() && i >= spans[spanIdx].end) ++spanIdx;
        std::size_t at = i;
        // Decoding also moves i to the next character, which is why the loop header has no step.
        char32_t c = DecodeUtf8At(p, i);
        const TextSpan& sp = spans[std::min(spanIdx, spans.size() - 1)];
        // A size tag wins over the size passed in, so text inside one does not shrink with best
        // fit.
        float s = sp.size > 0 ? static_cast<float>(sp.size) : size;
        TextGlyph gl;
        gl.codepoint = c;
        gl.byte = at;
        gl.span = static_cast<int>(std::min(spanIdx, spans.size() - 1));
        gl.height = fm.LineHeight(s) * lineSpacing;
        g.push_back(gl);
    }
    // Advances come a span at a time between line breaks, as the renderer draws them.
    thread_local std::u32string run;
    thread_local std::vector<float> runAdvances;
    for (std::size_t a = 0; a < g.size();) {
        // Line break characters take no width and end a run, so the metrics are never asked about
        // them.
        if (g[a].codepoint == U'\n' || g[a].codepoint == U'\r') {
            g[a++].advance = 0.0f;
            continue;
        }
        std::size_t b = a;
        run.clear();
        while (b < g.size() && g[b].span == g[a].span && g[b].codepoint != U'\n' && g[b].codepoint != U'\r')
            run.push_back(g[b++].codepoint);
        const TextSpan& sp = spans[static_cast<std::size_t>(g[a].span)];
        runAdvances.assign(run.size(), 0.0f);
        fm.Advances(run, sp.size > 0 ? static_cast<float>(sp.size) : size, styleOf(sp), runAdvances);
        for (std::size_t q = a; q < b; ++q) g[q].advance = runAdvances[q - a];
        a = b;
    }

    std::vector<std::pair<std::size_t, std::size_t>> lineRanges;  // [first, end) glyph indices
    // A line ends at the last break the Unicode rules allow; a run with none (a long word, a
    // line of Thai the dictionary does not know) is cut at a grapheme cluster, never between a
    // letter and its marks.
    thread_local std::vector<std::uint8_t> breakBefore, clusterStart;
    // Both tables are indexed by byte, not by glyph, and are filled only when wrapping. The two
    // lambdas below may therefore be used only behind a test of wrap.
    if (wrap) FindLineBreaks(p, breakBefore, clusterStart);
    auto breakAllowed = [&](std::size_t k) { return k < g.size() && breakBefore[g[k].byte]; };
    auto clusterAt = [&](std::size_t k) { return k >= g.size() || clusterStart[g[k].byte]; };
    std::size_t lineStart = 0;
    float x = 0;
    std::size_t lastBreak = SIZE_MAX;
    for (std::size_t k = 0; k < g.size(); ++k) {
        if (g[k].codepoint == U'\n') {
            // The '\n' belongs to the line it ends, so every glyph falls in exactly one range.
            lineRanges.push_back({lineStart, k + 1});
            lineStart = k + 1;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // A break is remembered before the overflow test, so the glyph that overflows can itself
        // start the next line. Spaces neither record a break nor trigger one; they hang past the
        // edge.
        if (wrap && k > lineStart && breakAllowed(k) && g[k].codepoint != U' ') lastBreak = k;
        if (wrap && x + g[k].advance > width + 0.001f && k > lineStart && g[k].codepoint != U' ') {
            // With letters 11 wide, spaces 6 and a width of 40, "aa bb" reaches 39 at the first b
            // and 50 at the second. The break remembered at glyph 3 then makes the lines "aa " and
            // "bb".
            std::size_t breakAt = lastBreak;
            if (breakAt == SIZE_MAX || breakAt <= lineStart) {
                // With no break to use, step back from the overflowing glyph to a cluster start,
                // but keep at least one glyph on the line so that each pass moves forward.
                breakAt = k;
                while (breakAt > lineStart + 1 && !clusterAt(breakAt)) --breakAt;
                if (!clusterAt(breakAt)) {  // one cluster wider than the line: it stays whole
                    breakAt = k + 1;
                    while (!clusterAt(breakAt)) ++breakAt;
                }
            }
            // If the oversized cluster reaches the end of the text there is nothing to carry over,
            // and the line goes on.
            if (breakAt < g.size() && breakAt > lineStart) {
                lineRanges.push_back({lineStart, breakAt});
                lineStart = breakAt;
                x = 0;
                // Glyphs already passed but moved to the new line have to be counted again: in the
                // example above x restarts at 11, the width of the first b.
                for (std::size_t q = lineStart; q < k; ++q) x += g[q].advance;
                lastBreak = SIZE_MAX;
                if (breakAt > k) {  // the whole cluster went on the line before
                    // The loop's own increment then lands on breakAt, the first glyph of the new
                    // line.
                    k = breakAt - 1;
                    continue;
                }
            }
        }
        x += g[k].advance;
    }
    // Added unconditionally, so empty text has one line and a final '\n' leaves an empty line
    // after it.
    lineRanges.push_back({lineStart, g.size()});

    float baseHeight = fm.LineHeight(size) * lineSpacing;
    float y = 0;  // down from the top of the text block
    for (auto [a, b] : lineRanges) {
        TextLine line;
        line.firstGlyph = a;
        line.glyphCount = b - a;
        float w = 0, h = 0;
        std::size_t visibleEnd = b;
        // Trailing spaces and the line break do not count toward the width.
        while (visibleEnd > a && (g[visibleEnd - 1].codepoint == U' ' || g[visibleEnd - 1].codepoint == U'\n'))
            --visibleEnd;
        float cx = 0;
        for (std::size_t q = a; q < b; ++q) {
            g[q].x = cx;
            cx += g[q].advance;
            if (q < visibleEnd) w = cx;
            h = std::max(h, g[q].height);
        }
        // A line without glyphs has nothing to measure and takes the height of the base font size.
        if (h == 0) h = baseHeight;
        line.width = w;
        line.top = -y;
        line.height = h;
        for (std::size_t q = a; q < b; ++q) {
            g[q].line = static_cast<int>(out.lines.size());
            // Every glyph gets the height of its tallest neighbour, so link hit areas cover the
            // full line.
            g[q].height = h;
        }
        out.lines.push_back(line);
        y += h;
        out.width = std::max(out.width, w);
    }
    out.height = y;
    return out;
}

// Returns a reference to the cached layout, which the next call with changed inputs overwrites.
// Anything that affects the result has to go into the key, or a stale layout is returned.
const TextLayout& Text::GenerateLayout() const {
    Rect r = rectTransform()->rect();
    std::uint64_t key = 1469598103934665603ull;
    for (char c : text.get()) key = Hash(key, static_cast<unsigned char>(c));
    key = HashF(key, r.x);
    key = HashF(key, r.y);
    key = HashF(key, r.width);
    key = HashF(key, r.height);
    key = HashF(key, static_cast<float>(fontSize.get()));
    key = HashF(key, lineSpacing);
    key = HashF(key, resizeTextMinSize);
    key = HashF(key, resizeTextMaxSize);
    // Packs the settings into separate bits of one number. Alignment 4 with style 1, rich text and
    // wrapping gives 256 + 8 + 1 + 2 = 267.
    key = Hash(key, static_cast<std::uint64_t>(alignment) * 64 + static_cast<std::uint64_t>(fontStyle) * 8 +
                        (supportRichText ? 1 : 0) + (horizontalOverflow == HorizontalWrapMode::Wrap ? 2 : 0) +
                        (resizeTextForBestFit ? 4 : 0) + (verticalOverflow == VerticalWrapMode::Truncate ? 128 * 64 : 0));
    key = Hash(key, metricsVersion_);
    if (cacheValid_ && key == cacheKey_) return cache_;

    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    float size = static_cast<float>(fontSize.get());
    TextLayout lay = Layout(r.width, wrap, size);
    if (resizeTextForBestFit) {
        float lo = std::max(1.0f, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // Wrapped text is judged by height alone, since the wrapping already deals with the width.
        auto fits = [&](const TextLayout& l) { return l.height <= r.height + 0.01f && (wrap || l.width <= r.width + 0.01f); };
        size = hi;
        lay = Layout(r.width, wrap, size);
        // Tries sizes downwards in steps of one and takes the first that fits. From 12.5 to 10 it
        // tries 12.5, 11.5, 10.5 and 10; the smallest is used even if it does not fit.
        while (size > lo && !fits(lay)) {
            size = std::max(lo, size - 1.0f);
            lay = Layout(r.width, wrap, size);
        }
    }
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Lines that do not fit wholly are left out, but never the first: a label a little too
        // low for its font still shows.
        std::size_t keep = 0;
        float h = 0;
        while (keep < lay.lines.size() && (keep == 0 || h + lay.lines[keep].height <= r.height + 0.01f))
            h += lay.lines[keep++].height;
        if (keep < lay.lines.size()) {
            std::size_t glyphEnd = keep ? lay.lines[keep - 1].firstGlyph + lay.lines[keep - 1].glyphCount : 0;
            // The text of the lines left out goes too: a drawer that takes the last line's text
            // up to the end would otherwise draw them all on that line.
            const std::size_t byteEnd = glyphEnd < lay.glyphs.size() ? lay.glyphs[glyphEnd].byte : lay.rich.plain.size();
            lay.rich.plain.resize(byteEnd);
            // Spans past the cut become empty rather than being removed, so the span indices
            // stored in the glyphs stay valid.
            for (auto& sp : lay.rich.spans) {
                sp.begin = std::min(sp.begin, byteEnd);
                sp.end = std::min(sp.end, byteEnd);
            }
            lay.glyphs.resize(glyphEnd);
            lay.lines.resize(keep);
            lay.height = h;
            lay.width = 0;
            for (const auto& line : lay.lines) lay.width = std::max(lay.width, line.width);
        }
    }
    // Place lines by the alignment: glyph x from the rect's left, y of the line's bottom.
    int a = static_cast<int>(alignment);
    float ax = static_cast<float>(a % 3) * 0.5f;      // 0 left, 0.5 centre, 1 right
    float ay = static_cast<float>(a / 3) * 0.5f;      // 0 upper, 0.5 middle, 1 lower
    // Half the spare height goes above a middle-aligned block. With yMax 50, height 100 and a
    // layout 40 high, top is 50 - 60 * 0.5 = 20. A block taller than the rectangle makes the spare
    // height negative and sticks out above.
    float top = r.yMax() - (r.height - lay.height) * ay;
    for (auto& line : lay.lines) {
        float left = r.xMin() + (r.width - line.width) * ax;
        line.top = top + line.top;
        for (std::size_t q = line.firstGlyph; q < line.firstGlyph + line.glyphCount; ++q) {
            lay.glyphs[q].x += left;
            lay.glyphs[q].y = line.top - line.height;
        }
    }
    cache_ = std::move(lay);
    cacheKey_ = key;
    cacheValid_ = true;
    return cache_;
}

// The point is in the same local space as the glyphs. Left and bottom edges count as inside, right
// and top do not, so adjoining glyphs do not both claim a point. Returns an empty string when no
// link is hit.
std::string Text::FindLinkAt(Vector2 p) const {
    const TextLayout& lay = GenerateLayout();
    for (const auto& gl : lay.glyphs) {
        const TextSpan& sp = lay.rich.spans[static_cast<std::size_t>(gl.span)];
        if (sp.link.empty()) continue;
        if (p.x >= gl.x && p.x < gl.x + gl.advance && p.y >= gl.y && p.y < gl.y + gl.height) return sp.link;
    }
    return {};
}

std::string Text::FindLinkAtScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform(), screenPoint, local)) return {};
    return FindLinkAt(local);
}

// The widest line when only '\n' breaks lines. Best fit is ignored and fontSize is used.
float Text::preferredWidth() const { return Layout(0, false, static_cast<float>(fontSize.get())).width; }

float Text::preferredHeight() const {
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Depends on the rectangle's current width when wrapping, so the width must be settled before
    // this is asked.
    return Layout(rectTransform()->rect().width, wrap, static_cast<float>(fontSize.get())).height;
}

}  // namespace engine
