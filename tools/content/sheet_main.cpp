// pixelart-content-sheet --resources DIR --references DIR --out DIR
//
// Contact sheets for review: for every built-in list, pages of pictures, each shown as its art
// drawn at the grid (left) beside the shipped picture in its palette colours (right).
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/data/utils.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/texture2d.hpp"

namespace {

constexpr int kThumb = 128, kGap = 8, kColumns = 6, kRows = 8;
// A pair is 2 * 128 + 8 = 264 pixels wide and its slot 288 by 152, which leaves room between
// neighbouring pairs.
constexpr int kPairWidth = 2 * kThumb + kGap, kCellWidth = kPairWidth + 3 * kGap, kCellHeight = kThumb + 3 * kGap;

// Scales a picture of w by h cells into one square thumbnail by nearest cell, the longer side
// filling it. A 10 by 20 picture has side 20, so pixel column 64 maps to x = 10, outside the
// picture, and the right half keeps the checkerboard. With w or h 0 colourAt is never called. It
// gets y counted from the bottom.
void Blit(engine::Texture2D& page, int left, int top, int w, int h, const auto& colourAt) {
    const int side = std::max(w, h);
    for (int py = 0; py < kThumb; ++py)
        for (int px = 0; px < kThumb; ++px) {
            const int x = px * side / kThumb, y = (kThumb - 1 - py) * side / kThumb;
            const bool checker = ((px / 8) + (py / 8)) % 2;
            engine::Color c = checker ? engine::Color{0.93f, 0.93f, 0.93f, 1} : engine::Color{1, 1, 1, 1};
            if (x < w && y < h) {
                const engine::Color v = colourAt(x, y);
                if (v.a > 0) c = {std::min(v.r, 1.0f), std::min(v.g, 1.0f), std::min(v.b, 1.0f), 1};
            }
            // The page counts its rows from the bottom too, while top and py count downwards,
            // hence the flip.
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
        // Each name serves three times: to load the list, as the folder of its references and as
        // the start of the page file names. A missing key makes at() throw, which ends the run
        // with exit code 1.
        for (const auto& c : catalogue.at("categories")) lists.push_back(c.at("name"));
        lists.push_back(catalogue.at("bonus").at("name"));
        for (const auto& e : catalogue.at("specialEvents")) lists.push_back(e.at("specialEventName"));
        engine::Resources::SetRoot(resources);
        app::Utils utils;
        std::filesystem::create_directories(out);
        int pages = 0;
        for (const std::string& name : lists) {
            const auto list = utils.GetDataFromResourcesBYTES(name);
            if (!list) throw std::runtime_error("no built-in list " + name);
            const int n = static_cast<int>(list->newHolder.size());
            // A list of 100 pictures gives pages of 48, 48 and 4; an empty list gives none.
            for (int first = 0, page = 1; first < n; first += kColumns * kRows, ++page) {
                const int count = std::min(n - first, kColumns * kRows);
                // Rounds up, so a last page of 4 pictures is one row high and not the full eight.
                const int rows = (count + kColumns - 1) / kColumns;
                engine::Texture2D sheet(kColumns * kCellWidth + kGap, rows * kCellHeight + kGap);
                sheet.Fill(engine::Color{0.55f, 0.58f, 0.62f, 1});
                for (int k = 0; k < count; ++k) {
                    const auto& r = *list->newHolder[first + k];
                    // Picture 7 of a page falls in column 1, row 1: left = 8 + 288 = 296, top = 8
                    // + 152 = 160.
                    const int left = kGap + (k % kColumns) * kCellWidth, top = kGap + (k / kColumns) * kCellHeight;
                    engine::Texture2D art;
                    // References are numbered through the whole list, not per page: the second
                    // page starts at 48.png. A missing one is no error, and the shipped picture is
                    // still drawn.
                    const auto ref = references / name / (std::to_string(first + k) + ".png");
                    if (std::filesystem::exists(ref)) art.LoadImage(engine::ReadFileBytes(ref, engine::kMaxImageFileBytes));
                    Blit(sheet, left, top, art.width(), art.height(), [&](int x, int y) { return art.GetPixel(x, y); });
                    Blit(sheet, left + kThumb + kGap, top, r.width, r.height, [&](int x, int y) {
                        // A negative field has no palette entry, so it must be caught before
                        // colors is indexed; returned as transparent, it shows the checkerboard.
                        const int f = r.fields[app::PixelArtPhotoHolder::CellIndex(x, y, r.height)];
                        return f < 0 ? engine::Color{0, 0, 0, 0} : r.colors[f];
                    });
                }
                const auto file = out / (name + "-" + std::to_string(page) + ".png");
                engine::WriteFileAtomic(file, sheet.EncodeToPNG());
                ++pages;
            }
        }
        std::cout << "wrote " << pages << " contact sheets to " << out.string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "pixelart-content-sheet: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
