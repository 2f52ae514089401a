#include "platform/desktop/print_sheet_pdf.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/data/pixel_art_photo_holder.hpp"

namespace platform {

namespace {

namespace ps = app::print_sheet;

constexpr const char* kFont = "DejaVu Sans";
constexpr double kLine = 0.35;      // cell borders
constexpr double kGrey = 0.55;      // their shade
constexpr double kShared = 0.88;    // the shade of cells a neighbour repeats
constexpr double kTick = 8;         // overlap marks outside the grid

// The face for a title: the numbers and Latin, Greek and Cyrillic titles take DejaVu Sans; a
// title in another script takes the Noto face that has its letters (cairo's own text does not
// fall back from face to face).
const char* TitleFont(const std::string& title) {
    for (std::size_t i = 0; i < title.size();) {
        const auto b = static_cast<unsigned char>(title[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < title.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(title[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF)) return "Noto Sans CJK KR";
        if (c >= 0x3040 && c <= 0x30FF) return "Noto Sans CJK JP";
        if (c >= 0x4E00 && c <= 0x9FFF) return "Noto Sans CJK SC";
        if (c >= 0x0E00 && c <= 0x0E7F) return "Noto Sans Thai";
        if (c >= 0x0600 && c <= 0x06FF) return "Noto Sans Arabic";
    }
    return kFont;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct Sheet {
    const app::PixelArtPhotoHolder& record;
    const ps::Layout& layout;
    const std::string& title;
    cairo_t* cr;

    int Number(int col, int rowFromTop) const {
        const int y = record.height - 1 - rowFromTop;
        return record.fields[app::PixelArtPhotoHolder::CellIndex(col, y, record.height)];
    }
    void SetColour(int number) const {
        const engine::Color& c = record.colors[static_cast<std::size_t>(number)];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
    }

    void Text(const std::string& s, double x, double y, double size, bool bold, double alignX, const char* font = kFont) const {
        cairo_select_font_face(cr, font, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        cairo_move_to(cr, x - alignX * e.x_advance, y);
        cairo_show_text(cr, s.c_str());
    }
    // A number centred in a box, by its ink so digits sit in the middle.
    void Centred(const std::string& s, double cx, double cy, double size) const {
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
        cairo_show_text(cr, s.c_str());
    }

    void Header(int page) const {
        cairo_set_source_rgb(cr, 0.12, 0.11, 0.18);
        const double base = ps::kMargin + 16;
        Text(title, ps::kMargin, base, 14, true, 0, TitleFont(title));
        Text(std::to_string(page) + " / " + std::to_string(layout.pages), layout.paper.width - ps::kMargin, base, 10, false, 1);
    }

    void Legend() const {
        cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
        cairo_set_line_width(cr, kLine);
        cairo_move_to(cr, ps::kMargin, layout.legendY + 6);
        cairo_line_to(cr, layout.paper.width - ps::kMargin, layout.legendY + 6);
        cairo_stroke(cr);
        cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        for (int k = 0; k < layout.colours; ++k) {
            const double x = layout.legendX + (k % layout.legendColumns) * ps::kLegendEntryWidth;
            const double y = layout.legendY + ps::kLegendTitle + (k / layout.legendColumns) * ps::kLegendEntryHeight;
            SetColour(k);
            cairo_rectangle(cr, x, y, 28, 16);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.12, 0.11, 0.18);
            cairo_set_font_size(cr, 11);
            cairo_move_to(cr, x + 34, y + 12.5);
            cairo_show_text(cr, std::to_string(k).c_str());
        }
    }

    void Grid(const ps::Part& p) const {
        const double c = layout.cell;
        // Cells a neighbour repeats are shaded, so the parts can be laid edge to edge.
        auto shared = [&](int i, int j) {
            return (p.left && i < ps::kOverlap) || (p.right && i >= p.cols - ps::kOverlap) || (p.up && j < ps::kOverlap) ||
                   (p.down && j >= p.rows - ps::kOverlap);
        };
        for (int j = 0; j < p.rows; ++j)
            for (int i = 0; i < p.cols; ++i)
                if (shared(i, j) && Number(p.col0 + i, p.row0 + j) >= 0) cairo_rectangle(cr, p.x + i * c, p.y + j * c, c, c);
        cairo_set_source_rgb(cr, kShared, kShared, kShared);
        cairo_fill(cr);
        for (int j = 0; j < p.rows; ++j)
            for (int i = 0; i < p.cols; ++i)
                if (Number(p.col0 + i, p.row0 + j) >= 0) cairo_rectangle(cr, p.x + i * c, p.y + j * c, c, c);
        cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
        cairo_set_line_width(cr, kLine);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.25, 0.24, 0.3);
        cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (int j = 0; j < p.rows; ++j)
            for (int i = 0; i < p.cols; ++i)
                if (const int n = Number(p.col0 + i, p.row0 + j); n >= 0)
                    Centred(std::to_string(n), p.x + (i + 0.5) * c, p.y + (j + 0.5) * c, layout.number);
        if (layout.onePage) return;

        // Overlap marks where the neighbour's own cells begin, and the neighbour's page beside
        // each edge.
        const double w = p.cols * c, h = p.rows * c;
        cairo_set_source_rgb(cr, 0.12, 0.11, 0.18);
        cairo_set_line_width(cr, 1);
        auto tickX = [&](double x) {
            cairo_move_to(cr, x, p.y - kTick);
            cairo_line_to(cr, x, p.y - 2);
            cairo_move_to(cr, x, p.y + h + 2);
            cairo_line_to(cr, x, p.y + h + kTick);
        };
        auto tickY = [&](double y) {
            cairo_move_to(cr, p.x - kTick, y);
            cairo_line_to(cr, p.x - 2, y);
            cairo_move_to(cr, p.x + w + 2, y);
            cairo_line_to(cr, p.x + w + kTick, y);
        };
        if (p.left) tickX(p.x + ps::kOverlap * c);
        if (p.right) tickX(p.x + w - ps::kOverlap * c);
        if (p.up) tickY(p.y + ps::kOverlap * c);
        if (p.down) tickY(p.y + h - ps::kOverlap * c);
        cairo_stroke(cr);
        const double midY = p.y + h / 2, midX = p.x + w / 2;
        if (p.left) Text("\u2190 " + std::to_string(p.left), p.x - 4, midY + 3, 8, true, 1);
        if (p.right) Text(std::to_string(p.right) + " \u2192", p.x + w + 4, midY + 3, 8, true, 0);
        if (p.up) Text("\u2191 " + std::to_string(p.up), midX, p.y - 4, 8, true, 0.5);
        if (p.down) Text("\u2193 " + std::to_string(p.down), midX, p.y + h + 11, 8, true, 0.5);
    }

    void Map() const {
        const double m = layout.mapCell;
        for (int j = 0; j < record.height; ++j)
            for (int i = 0; i < record.width; ++i)
                if (const int n = Number(i, j); n >= 0) {
                    SetColour(n);
                    // A hair wider than the cell so no seams show between neighbours.
                    cairo_rectangle(cr, layout.mapX + i * m, layout.mapY + j * m, m + 0.05, m + 0.05);
                    cairo_fill(cr);
                }
        for (const ps::Part& p : layout.parts) {
            const double x = layout.mapX + p.col0 * m, y = layout.mapY + p.row0 * m, w = p.cols * m, h = p.rows * m;
            cairo_set_source_rgb(cr, 0.12, 0.11, 0.18);
            cairo_set_line_width(cr, 1.2);
            cairo_rectangle(cr, x, y, w, h);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, x + w / 2 - 13, y + h / 2 - 10, 26, 20);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.12, 0.11, 0.18);
            cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            Centred(std::to_string(p.page), x + w / 2, y + h / 2, 12);
        }
    }
};

}  // namespace

std::vector<std::uint8_t> MakePrintSheetPdf(const app::PixelArtPhotoHolder& record, const std::string& title,
                                            const app::print_sheet::Paper& paper) {
    if (record.width <= 0 || record.height <= 0 || record.fields.size() != record.CellCount())
        throw std::runtime_error("the picture has no cells to print");
    for (std::int16_t n : record.fields)
        if (n >= static_cast<int>(record.colors.size())) throw std::runtime_error("the picture names a colour it does not have");
    const ps::Layout layout = ps::Plan(record.width, record.height, static_cast<int>(record.colors.size()), paper);
    std::vector<std::uint8_t> out;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(Append, &out, paper.width, paper.height), cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    const Sheet sheet{record, layout, title, cr.get()};
    if (layout.onePage) {
        sheet.Header(1);
        sheet.Grid(layout.parts.front());
        sheet.Legend();
        cairo_show_page(cr.get());
    } else {
        sheet.Header(1);
        sheet.Map();
        sheet.Legend();
        cairo_show_page(cr.get());
        for (const ps::Part& p : layout.parts) {
            sheet.Header(p.page);
            sheet.Grid(p);
            cairo_show_page(cr.get());
        }
    }
    const cairo_status_t drawn = cairo_status(cr.get());
    cr.reset();
    cairo_surface_finish(surface.get());
    const cairo_status_t finished = cairo_surface_status(surface.get());
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("the print sheet could not be drawn: ") +
                                 cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
    return out;
}

}  // namespace platform
