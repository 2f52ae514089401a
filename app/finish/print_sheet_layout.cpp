/*
 * Chooses the paper and computes where the grid, legend and page map of a printed sheet go. Plan
 * first tries to fit everything on one page; if the cells would get smaller than kMinCell, it
 * fixes them at that size and splits the grid into overlapping parts behind an overview page. It
 * only calculates and draws nothing.
 */
#include "app/finish/print_sheet_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace app::print_sheet {

// "en_US.UTF-8" yields "US" and so Letter. "C" has no underscore and gives A4. The comparison is
// case-sensitive.
Paper PaperForLocale(std::string_view locale) {
    // "ll_TT.codeset@modifier": the territory is what decides.
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return kA4;
    std::string_view territory = locale.substr(underscore + 1, 2);
    static constexpr std::array<std::string_view, 10> kLetterTerritories = {"US", "CA", "MX", "PH", "CL", "CO",
                                                                            "VE", "CR", "GT", "PR"};
    for (std::string_view t : kLetterTerritories)
        if (territory == t) return kLetter;
    return kA4;
}

Paper PaperForEnvironment(const std::function<const char*(const char*)>& env) {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives A4 whatever LANG
    // says.
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* v = env(name); v && *v) return PaperForLocale(v);
    return kA4;
}

double LegendHeight(int colours, int columns) {
    // Rounds up: 10 colours in 7 columns take 2 rows, so the height is 26 + 2 * 22 = 70.
    const int rows = columns > 0 ? (colours + columns - 1) / columns : 0;
    return kLegendTitle + rows * kLegendEntryHeight;
}

Layout Plan(int width, int height, int colours, const Paper& paper) {
    Layout l;
    l.paper = paper;
    l.width = width;
    l.height = height;
    l.colours = colours;
    if (width <= 0 || height <= 0) return l;
    const double usableW = paper.width - 2 * kMargin;
    const double usableH = paper.height - 2 * kMargin - kHeader;
    l.legendColumns = std::max(1, static_cast<int>(usableW / kLegendEntryWidth));
    const double legend = LegendHeight(colours, l.legendColumns);

    // One page when the grid and the legend fit at a readable size.
    const double fit = std::min({kMaxCell, usableW / width, (usableH - legend - kLegendEntryHeight) / height});
    if (fit >= kMinCell) {
        // Rounded down to a quarter point, so the grid still fits. A 50 x 50 picture with 10
        // colours on A4 fits at 10.47 and gets 10.25. As kMinCell is a whole number, rounding
        // cannot drop below it.
        l.cell = std::floor(fit * 4) / 4;
        l.number = std::max(kMinNumber, l.cell * kNumberShare);
        Part p;
        p.page = 1;
        p.cols = width;
        p.rows = height;
        p.x = (paper.width - width * l.cell) / 2;
        p.y = kMargin + kHeader;
        l.parts.push_back(p);
        l.legendX = kMargin;
        l.legendY = p.y + height * l.cell + kLegendEntryHeight;
        return l;
    }

    l.onePage = false;
    l.cell = kMinCell;
    l.number = std::max(kMinNumber, l.cell * kNumberShare);
    const int perRow = static_cast<int>(usableW / l.cell), perColumn = static_cast<int>(usableH / l.cell);
    // The first page holds `per` cells and each further one adds per - kOverlap. On A4 a row holds
    // 52 cells, so 100 columns need 1 + (48 + 49) / 50 = 2 pages.
    auto count = [](int cells, int per) { return cells <= per ? 1 : 1 + (cells - per + (per - kOverlap) - 1) / (per - kOverlap); };
    l.across = count(width, perRow);
    l.down = count(height, perColumn);
    // The parts share the cells evenly, so no page gets a thin strip of the edge.
    auto even = [](int cells, int parts) { return (cells + (parts - 1) * kOverlap + parts - 1) / parts; };
    // The overlap is shared out too: 100 columns on 2 pages give (100 + 2 + 1) / 2 = 51 each.
    const int cols = even(width, l.across), rows = even(height, l.down);
    const int first = 2;  // page 1 is the overview
    for (int j = 0; j < l.down; ++j)
        for (int i = 0; i < l.across; ++i) {
            Part p;
            p.page = first + j * l.across + i;
            // Stepping by kOverlap less than the part's size makes neighbours share cells: with 51
            // columns, part 1 starts at 49 and repeats columns 49 and 50.
            p.col0 = i * (cols - kOverlap);
            p.row0 = j * (rows - kOverlap);
            p.cols = std::min(cols, width - p.col0);
            p.rows = std::min(rows, height - p.row0);
            p.left = i > 0 ? p.page - 1 : 0;
            p.right = i + 1 < l.across ? p.page + 1 : 0;
            p.up = j > 0 ? p.page - l.across : 0;
            p.down = j + 1 < l.down ? p.page + l.across : 0;
            p.x = (paper.width - p.cols * l.cell) / 2;
            p.y = kMargin + kHeader;
            l.parts.push_back(p);
        }
    l.pages = 1 + static_cast<int>(l.parts.size());
    // The overview: the map as large as fits above the legend, the legend under it.
    const double mapH = usableH - legend - kLegendEntryHeight;
    // The map has no minimum scale, unlike the grid cells.
    l.mapCell = std::min(usableW / width, mapH / height);
    l.mapX = (paper.width - width * l.mapCell) / 2;
    l.mapY = kMargin + kHeader;
    l.legendX = kMargin;
    l.legendY = l.mapY + height * l.mapCell + kLegendEntryHeight;
    return l;
}

}  // namespace app::print_sheet
