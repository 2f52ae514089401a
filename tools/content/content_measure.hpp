#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/data/pixel_art_photo_holder.hpp"
#include "engine/render/color.hpp"
#include "engine/render/texture2d.hpp"

// What the content build and the content report measure on a picture: how far its colours are
// from the art it was made from, how playable its palette is, and whether it repeats another.
namespace content {

struct Lab {
    double L = 0, a = 0, b = 0;
};

// sRGB (0..1 per channel, clamped; the conversion may store channels above 1) to CIELAB, D65.
Lab ToLab(const engine::Color& c);
// CIEDE2000 colour difference with kL = kC = kH = 1.
double Ciede2000(const Lab& x, const Lab& y);

// Gives every fully transparent pixel the colour of its nearest visible pixel, alpha left at 0.
// Drawn art keeps black behind its transparent parts; the block conversion averages that black
// into the colours of edge blocks and fills the palette with dark shades no cell uses.
void BleedTransparent(engine::Texture2D& image);

// The art made ready for a grid: each block of the conversion at `grid` cells becomes wholly
// opaque when at least half of it is covered, and wholly transparent otherwise. Drawn art has
// soft edges, and the conversion empties every block with one pixel that is not fully opaque:
// without this, small grids lose the outline of every shape and thin drawings vanish.
engine::Texture2D SettleEdges(const engine::Texture2D& bled, int grid);

// The source drawn at the record's grid, in cell order: each cell the plain average of its block
// of source pixels, alpha 0 where the conversion leaves the cell empty. This is what the record's
// colours are held against.
std::vector<engine::Color> SourceAtGrid(const engine::Texture2D& source, int width, int height);

// Merges every colour of fewer than `minCells` cells into the colour nearest to it (CIEDE2000)
// among those its cells touch (any colour when they touch none), smallest first, then drops the
// entries no cell uses and renumbers the rest 0..n-1 in their old order.
struct CleanResult {
    int merged = 0;   // colours folded into a neighbour
    int dropped = 0;  // entries removed in all, merged ones included
};
CleanResult CleanPalette(app::PixelArtPhotoHolder& record, int minCells = 4);

// Gives each palette colour the average of the art under its cells (cells where `reference`, in
// cell order, is empty keep nothing to say), so the palette follows the art rather than the
// conversion's few levels per channel. Colours without such cells stay as they are.
void RefitColours(app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference);

// Folds together every two colours in use closer than `minDistance` (CIEDE2000), the less used
// into the more used, closest pair first, then numbers the rest 0..n-1. A user cannot tell such
// colours apart on the palette. Returns the colours folded.
int MergeCloseColours(app::PixelArtPhotoHolder& record, double minDistance);

// Clears single-cell specks (cells whose four neighbours all carry other numbers) until at most
// `targetShare` of the cells are specks: a speck takes the number of a neighbour, or a neighbour
// takes the speck's number (which turns an outline's diagonal step into a joined one), the
// changes that move the cells least from `reference` (cell order, as SourceAtGrid gives; empty
// for none) first, each only when it leaves fewer specks and no cell further than `maxShift`
// from its art. Returns the cells changed.
int SmoothSpecks(app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference, double targetShare = 0.08,
                 double maxShift = 25.0);

// Light art vanishes on the board's white: when more than `share` of the drawing's outline is
// hardly seen on white, the empty cells around it become an outline in the drawing's darkest
// colour (a new dark grey when it has none dark enough). Returns the cells added.
int OutlinePale(app::PixelArtPhotoHolder& record, double share = 0.5);

struct PictureStats {
    int cells = 0;         // non-empty cells
    int colours = 0;       // palette entries
    int unused = 0;        // entries no cell carries
    int underMin = 0;      // colours carried by 1..3 cells
    int fewestCells = 0;   // cells of the rarest colour in use
    int isolated = 0;      // cells without a 4-neighbour of the same number
    double error = -1;     // mean CIEDE2000 over non-empty cells against the reference; -1 without one
    double worstCell = -1; // largest single-cell difference
    double closestPair = -1;  // smallest CIEDE2000 between two colours in use; -1 with fewer than two
    int edgeCells = 0;        // non-empty cells on the drawing's outline (a side on no cell or the border)
    int paleEdge = 0;         // of those, cells a user hardly tells from the white board
    double IsolatedShare() const { return cells ? static_cast<double>(isolated) / cells : 0.0; }
    double PaleEdgeShare() const { return edgeCells ? static_cast<double>(paleEdge) / edgeCells : 0.0; }
};
// A colour within this CIEDE2000 of white hardly shows on the board's white.
constexpr double kPaleOnWhite = 8.0;
// `reference` is SourceAtGrid of the picture's source (cell order) or empty.
PictureStats Measure(const app::PixelArtPhotoHolder& record, std::span<const engine::Color> reference);

// The tiles' difficulty label for a picture of this many non-empty cells: 0 easy, 1 medium, 2 hard.
int TileDifficulty(int cells);

// A colour-blind print of a picture's layout: for a fixed set of nearby point pairs, whether the
// two points fall in different regions (other colour, or cell against no cell). Recoloured copies
// of one drawing (skin tones, colour variants) split the same pairs; different drawings do not.
struct Signature {
    static constexpr int kPairs = 4096;
    std::vector<std::uint8_t> differs;  // one entry per pair
    std::vector<std::uint8_t> filled;   // one entry per pair's first point: the picture has a cell there
};
Signature Sign(const app::PixelArtPhotoHolder& record);
// Share of pairs split in either picture that both split (and the silhouettes agree).
double Likeness(const Signature& x, const Signature& y);
bool NearDuplicate(const Signature& x, const Signature& y);

}  // namespace content
