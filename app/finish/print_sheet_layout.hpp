#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace app::print_sheet {

// Where everything of a paper color-by-number sheet goes, in PDF points (1/72 inch), with the
// origin at a page's top left. A picture that fits one page at a readable cell size gets the grid
// and the legend on that page; a larger one gets an overview page (the page map and the legend)
// and then its grid in parts, each repeating the last cells of its neighbours.
struct Paper {
    std::string_view name;
    double width = 0, height = 0;
};
inline constexpr Paper kA4{"A4", 595.276, 841.890};
inline constexpr Paper kLetter{"Letter", 612, 792};

// Letter for a locale of a territory that prints on it (en_US.UTF-8, es_MX, fr_CA, ...), A4 for
// every other one and for none.
Paper PaperForLocale(std::string_view locale);
// The paper of the locale the environment names for it, as the C library reads LC_PAPER: LC_ALL,
// then LC_PAPER, then LANG.
Paper PaperForEnvironment(const std::function<const char*(const char*)>& env);

inline constexpr double kMargin = 36;       // half an inch all round
inline constexpr double kHeader = 30;       // the title and page line above the grid
inline constexpr double kMinCell = 10;      // a split picture's cells
inline constexpr double kMaxCell = 28;      // a small picture's cells
inline constexpr double kNumberShare = 0.62;  // of a cell's side
inline constexpr double kMinNumber = 6;     // points, the smallest number printed
inline constexpr int kOverlap = 2;          // cells a part repeats of its neighbour
inline constexpr double kLegendEntryWidth = 74;
inline constexpr double kLegendEntryHeight = 22;
inline constexpr double kLegendTitle = 26;  // above the entries

// One page of the grid: the cells [col0, col0 + cols) x [row0, row0 + rows), rows counted from
// the picture's top, and the pages of its neighbours (0 for none).
struct Part {
    int page = 0;
    int col0 = 0, row0 = 0, cols = 0, rows = 0;
    int left = 0, right = 0, up = 0, down = 0;
    double x = 0, y = 0;  // the part's top-left corner on its page
};

struct Layout {
    Paper paper;
    int width = 0, height = 0, colours = 0;
    double cell = 0;
    double number = 0;       // the numbers' size
    bool onePage = true;
    int across = 1, down = 1;
    std::vector<Part> parts; // left to right, then top to bottom
    int pages = 1;
    // The legend's place (on the one page, or on the overview page) and its columns.
    double legendX = 0, legendY = 0;
    int legendColumns = 1;
    // The page map on the overview page: its top-left corner and its scale (points per cell).
    double mapX = 0, mapY = 0, mapCell = 0;
};

// Nothing sensible for an empty picture: the layout then has no parts.
Layout Plan(int width, int height, int colours, const Paper& paper);
double LegendHeight(int colours, int columns);

}  // namespace app::print_sheet
