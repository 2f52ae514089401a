// pixelart-pick --source ART.png --sizes G[,G...] --list OUT.json --reference REF.png
//
// Makes one built-in picture: converts the art with the batch tool's block conversion at every
// grid size offered and every difficulty, makes each result playable (colours a user tells
// apart, each of at least ten cells, specks cleared, light art outlined), and keeps the first
// size (in the order given) at which some difficulty stays true to the art and playable without
// shrinking it to a few cells; within it the lowest such difficulty, whose palette is the
// smallest. When no candidate is good enough the playable one closest to the art wins, then the
// one of several colours closest to the art, then the closest of all. Writes
// the picture as a one-record list file and the art drawn at the chosen grid, which the content
// report holds the picture against.
#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/photo/list_file.hpp"
#include "app/photo/start_screen_controller.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "tools/content/content_measure.hpp"

namespace {

constexpr double kTrueToArt = 4.0;        // mean CIEDE2000 a candidate may reach
constexpr double kSpecks = 0.12;          // share of isolated cells a grid may have
constexpr double kNearEnough = 8.0;       // a fallback of several colours may reach
constexpr double kPlayableError = 10.0;   // a fallback that meets every play rule may reach
constexpr double kFilled = 0.3;           // share of a smaller grid the drawing must cover to read
constexpr double kDistinct = 5.0;         // CIEDE2000 between any two palette colours, at least
constexpr int kMinCells = 10;             // cells of every colour, at least

int SizeIndexOf(int grid) {
    for (int s = app::StartScreenController::kMinSizeIndex; s <= app::StartScreenController::kMaxSizeIndex; ++s)
        if (app::StartScreenController::ReturnGridSize(s) == grid) return s;
    return -1;
}

struct Candidate {
    app::PixelArtPhotoHolder record;
    std::vector<engine::Color> reference;
    content::PictureStats stats;
    int grid = 0, difficulty = 0;
};

engine::Texture2D ReferenceImage(const Candidate& c) {
    engine::Texture2D image(c.record.width, c.record.height);
    for (int x = 0; x < c.record.width; ++x)
        for (int y = 0; y < c.record.height; ++y)
            image.SetPixel(x, y, c.reference[app::PixelArtPhotoHolder::CellIndex(x, y, c.record.height)]);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path sourcePath, listPath, referencePath;
    std::vector<int> sizes;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--source") sourcePath = v;
        else if (a == "--list") listPath = v;
        else if (a == "--reference") referencePath = v;
        else if (a == "--sizes") {
            for (std::size_t at = 0; at <= v.size();) {
                const std::size_t comma = std::min(v.find(',', at), v.size());
                int g = 0;
                std::from_chars(v.data() + at, v.data() + comma, g);
                sizes.push_back(SizeIndexOf(g) > 0 ? g : -1);
                at = comma + 1;
            }
        } else {
            sourcePath.clear();
            break;
        }
    }
    const bool sizesOk = !sizes.empty() && std::find(sizes.begin(), sizes.end(), -1) == sizes.end();
    if (sourcePath.empty() || listPath.empty() || referencePath.empty() || !sizesOk) {
        std::cerr << "usage: pixelart-pick --source ART.png --sizes G[,G...] --list OUT.json --reference REF.png\n"
                     "  G is a grid of 10, 15, 20, 30, 50, 80, 100 or 150 cells\n";
        return 2;
    }
    try {
        engine::Texture2D source;
        std::string why;
        if (!source.LoadImage(engine::ReadFileBytes(sourcePath, engine::kMaxImageFileBytes), &why)) throw std::runtime_error(why);
        content::BleedTransparent(source);

        std::optional<Candidate> chosen, closestPlayable, closest, any;
        for (std::size_t k = 0; k < sizes.size() && !chosen; ++k) {
            const bool last = k + 1 == sizes.size();
            const engine::Texture2D art = content::SettleEdges(source, sizes[k]);
            for (int d = 0; d <= app::StartScreenController::kMaxDifficulty && !chosen; ++d) {
                Candidate c;
                c.grid = sizes[k];
                c.difficulty = d;
                app::StartScreenController::AnalysePhotoAndGenerateColors(art, SizeIndexOf(c.grid), d, c.record);
                c.reference = content::SourceAtGrid(art, c.record.width, c.record.height);
                // A palette a user can play: colours told apart, none of a few cells, no specks
                // left from the art's soft edges, and light art outlined so it shows on white.
                content::CleanPalette(c.record);
                content::RefitColours(c.record, c.reference);
                for (int round = 0; round < 2; ++round) {
                    content::MergeCloseColours(c.record, kDistinct);
                    content::RefitColours(c.record, c.reference);
                    content::SmoothSpecks(c.record, c.reference);
                    content::CleanPalette(c.record, kMinCells);
                    content::RefitColours(c.record, c.reference);
                }
                content::MergeCloseColours(c.record, kDistinct);
                content::OutlinePale(c.record);
                c.stats = content::Measure(c.record, c.reference);
                if (!any || c.stats.error < any->stats.error) any = c;
                // One colour is little to play: such a grid is taken only when nothing else is near.
                if (c.stats.colours < 2) continue;
                const int side = std::max(c.record.width, c.record.height);
                // The smallest grids have no cells to spare: a speck there is a lost feature.
                const bool playable = c.stats.IsolatedShare() <= (side <= 15 ? kSpecks / 2 : kSpecks) &&
                                      c.stats.fewestCells >= kMinCells &&
                                      (c.stats.closestPair < 0 || c.stats.closestPair >= kDistinct) &&
                                      (side < 80 || c.stats.colours >= 5) && (side > 15 || c.stats.colours <= 8) &&
                                      (side > 20 || c.stats.colours <= 12);
                const bool filled = c.stats.cells >= kFilled * c.record.width * c.record.height;
                const bool good = c.stats.error <= kTrueToArt && playable && (last || filled);
                if (playable && c.stats.error <= kPlayableError && (!closestPlayable || c.stats.error < closestPlayable->stats.error))
                    closestPlayable = c;
                if (c.stats.error <= kNearEnough && (!closest || c.stats.error < closest->stats.error)) closest = c;
                if (good) chosen = std::move(c);
            }
        }
        if (!chosen) chosen = closestPlayable ? std::move(closestPlayable) : closest ? std::move(closest) : std::move(any);
        const Candidate& c = *chosen;
        std::filesystem::create_directories(listPath.parent_path());
        std::filesystem::create_directories(referencePath.parent_path());
        engine::WriteFileAtomic(listPath, app::WriteListFile(std::span(&c.record, 1)));
        engine::WriteFileAtomic(referencePath, ReferenceImage(c).EncodeToPNG());
        std::cout << sourcePath.filename().string() << ": " << c.record.width << " x " << c.record.height
                  << ", difficulty " << c.difficulty << ", " << c.stats.colours << " colours, error " << std::fixed
                  << std::setprecision(2) << c.stats.error << ", isolated " << std::setprecision(1)
                  << 100 * c.stats.IsolatedShare() << " %\n";
    } catch (const std::exception& e) {
        std::cerr << "pixelart-pick: " << sourcePath.string() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
