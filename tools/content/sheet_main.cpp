// pixelart-content-sheet --resources DIR --references DIR --out DIR
//
// Contact sheets for review: for every built-in list, pages of pictures, each shown as its art
// drawn at the grid (left, on a checkerboard) beside the shipped picture in its palette colours
// on the board's white (right), with a mark under it for each play goal of the content report
// (green met, red missed, in the report's order). Each page has a text file beside it naming
// its pictures and what they miss, and the whole report is written as report.txt.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/data/utils.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/texture2d.hpp"
#include "tools/content/content_report.hpp"

namespace {

// All sizes are in pixels except kColumns and kRows, which count pictures. kThumb is the square
// that either half of a pair is scaled into.
constexpr int kThumb = 128, kGap = 8, kColumns = 6, kRows = 8, kMark = 10;
// A pair is 264 wide, a cell 288 x 170. The gaps in them leave 24 pixels between neighbouring
// pairs and 24 between a row of marks and the thumbnails below, so a full page is 1736 x 1368.
constexpr int kPairWidth = 2 * kThumb + kGap, kCellWidth = kPairWidth + 3 * kGap, kCellHeight = kThumb + kMark + 4 * kGap;

// left and top count from the page's top-left corner, while the texture's row 0 is drawn as the
// bottom one, hence the flip of y. The box has to fit the page, as no clipping happens here.
void Box(engine::Texture2D& page, int left, int top, int w, int h, engine::Color c) {
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) page.SetPixel(x, page.height() - 1 - y, c);
}

// Scales a grid of w x h cells into a kThumb square by nearest cell, keeping its proportions. The
// longer side sets the scale, so a narrower grid leaves background on the right and a lower one
// leaves it on top. With w and h 0, colourAt is not called and only the background appears.
void Blit(engine::Texture2D& page, int left, int top, int w, int h, const auto& colourAt, bool checkered = true) {
    const int side = std::max(w, h);
    for (int py = 0; py < kThumb; ++py)
        for (int px = 0; px < kThumb; ++px) {
            // For a 10 x 6 grid, px 127 gives x = 1270 / 128 = 9, the last column. py 127 gives y
            // = 0, because cell rows count from the bottom. Above 128 cells a side some cells are
            // skipped.
            const int x = px * side / kThumb, y = (kThumb - 1 - py) * side / kThumb;
            const bool checker = checkered && ((px / 8) + (py / 8)) % 2;
            engine::Color c = checker ? engine::Color{0.93f, 0.93f, 0.93f, 1} : engine::Color{1, 1, 1, 1};
            if (x < w && y < h) {
                const engine::Color v = colourAt(x, y);
                // Whatever has some alpha is drawn opaque, so faint cells stay visible; channels
                // above 1 are cut to 1.
                if (v.a > 0) c = {std::min(v.r, 1.0f), std::min(v.g, 1.0f), std::min(v.b, 1.0f), 1};
            }
            page.SetPixel(left + px, page.height() - 1 - (top + py), c);
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path resources, references, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--resources") resources = argv[i + 1];
        else if (a == "--references") references = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
    }
    if (resources.empty() || references.empty() || out.empty()) {
        std::cerr << "usage: pixelart-content-sheet --resources DIR --references DIR --out DIR\n";
        return 2;
    }
    try {
        const auto bytes = engine::ReadFileBytes(resources / "catalogue.json", engine::kMaxTextFileBytes);
        const auto catalogue = nlohmann::json::parse(bytes.begin(), bytes.end());
        std::vector<std::string> lists;
        for (const auto& c : catalogue.at("categories")) lists.push_back(c.at("name"));
        lists.push_back(catalogue.at("bonus").at("name"));
        for (const auto& e : catalogue.at("specialEvents")) lists.push_back(e.at("specialEventName"));
        std::filesystem::create_directories(out);
        std::ostringstream report;
        const content::ReportResult measured = content::WriteReport({resources, references, true}, report);
        engine::WriteFileAtomic(out / "report.txt", report.str());
        // Keyed by list name and picture index. The pointers lead into measured.misses, so
        // measured must stay alive and unchanged until the last page is done.
        std::map<std::pair<std::string, int>, std::vector<const content::ReportResult::Miss*>> missesOf;
        for (const auto& m : measured.misses) missesOf[{m.list, m.index}].push_back(&m);
        engine::Resources::SetRoot(resources);
        app::Utils utils;
        int pages = 0;
        for (const std::string& name : lists) {
            const auto list = utils.GetDataFromResourcesBYTES(name);
            if (!list) throw std::runtime_error("no built-in list " + name);
            const int n = static_cast<int>(list->newHolder.size());
            // first is the zero-based index of the page's first picture, while pages count from 1.
            // A list of 100 gives pages starting at 0, 48 and 96; an empty list gives none.
            for (int first = 0, page = 1; first < n; first += kColumns * kRows, ++page) {
                const int count = std::min(n - first, kColumns * kRows);
                // Rounded up, so the last page is only as tall as it needs: 4 pictures take (4 +
                // 5) / 6 = 1 row.
                const int rows = (count + kColumns - 1) / kColumns;
                engine::Texture2D sheet(kColumns * kCellWidth + kGap, rows * kCellHeight + kGap);
                sheet.Fill(engine::Color{0.55f, 0.58f, 0.62f, 1});
                std::string index;
                for (int k = 0; k < count; ++k) {
                    const auto& r = *list->newHolder[first + k];
                    // A picture that misses nothing gets an empty entry here, and so all its marks
                    // turn green.
                    const auto& misses = missesOf[{name, first + k}];
                    const int left = kGap + (k % kColumns) * kCellWidth, top = kGap + (k / kColumns) * kCellHeight;
                    engine::Texture2D art;
                    // Reference files are named by the zero-based index within the list. Where one
                    // does not exist, the left half is left to the checkerboard and the run goes
                    // on.
                    const auto ref = references / name / (std::to_string(first + k) + ".png");
                    if (std::filesystem::exists(ref)) art.LoadImage(engine::ReadFileBytes(ref, engine::kMaxImageFileBytes));
                    Blit(sheet, left, top, art.width(), art.height(), [&](int x, int y) { return art.GetPixel(x, y); });
                    Blit(sheet, left + kThumb + kGap, top, r.width, r.height, [&](int x, int y) {
                        const int f = r.fields[app::PixelArtPhotoHolder::CellIndex(x, y, r.height)];
                        // A negative field is an empty cell; alpha 0 lets the white background
                        // show through.
                        return f < 0 ? engine::Color{0, 0, 0, 0} : r.colors[f];
                    }, false);
                    const int marks = static_cast<int>(std::size(content::kPlayGoals));
                    // Whole-number division keeps the marks within the pair's width: five goals
                    // would give steps of 52 and bars of 50.
                    const int step = kPairWidth / marks;
                    // Row and column count from 1 as seen on the sheet, but the picture number
                    // stays zero-based to match the report's index: k = 7 is row 2, column 2.
                    index += "row " + std::to_string(k / kColumns + 1) + ", column " + std::to_string(k % kColumns + 1) + ": " +
                             name + " " + std::to_string(first + k) + ", " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                             ", " + std::to_string(r.colors.size()) + " colours";
                    for (int g = 0; g < marks; ++g) {
                        const bool missed = std::any_of(misses.begin(), misses.end(), [&](const auto* m) { return m->goal == std::string(content::kPlayGoals[g]); });
                        Box(sheet, left + g * step, top + kThumb + kGap, step - 2, kMark,
                            missed ? engine::Color{0.85f, 0.15f, 0.12f, 1} : engine::Color{0.25f, 0.7f, 0.3f, 1});
                    }
                    for (const auto* m : misses) index += "; " + m->goal + (m->what.empty() ? "" : " " + m->what);
                    index += "\n";
                }
                const auto file = out / (name + "-" + std::to_string(page) + ".png");
                engine::WriteFileAtomic(file, sheet.EncodeToPNG());
                engine::WriteFileAtomic(out / (name + "-" + std::to_string(page) + ".txt"), index);
                ++pages;
            }
        }
        std::cout << "wrote " << pages << " contact sheets to " << out.string() << "; marks under each picture, left to right:";
        for (const char* g : content::kPlayGoals) std::cout << " " << g << ",";
        std::cout << " (red: missed; see the page's .txt and report.txt)\n";
    } catch (const std::exception& e) {
        std::cerr << "pixelart-content-sheet: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
