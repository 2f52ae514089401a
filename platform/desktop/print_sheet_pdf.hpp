#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/finish/print_sheet_layout.hpp"

namespace app {
struct PixelArtPhotoHolder;
}

namespace platform {

// The picture as a paper color-by-number, a PDF drawn with cairo after print_sheet::Plan: the
// grid with each cell's number (the board's numbers), the legend of numbers beside their colours,
// and for a split picture the page map, each part's neighbours named at its edges and the
// repeated cells shaded. `title` heads every page. Throws std::runtime_error when cairo fails.
std::vector<std::uint8_t> MakePrintSheetPdf(const app::PixelArtPhotoHolder& record, const std::string& title,
                                            const app::print_sheet::Paper& paper);

}  // namespace platform
