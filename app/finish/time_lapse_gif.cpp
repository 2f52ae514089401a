/*
 * Turns a picture and the order its cells were colored in into the bytes of a looping GIF, using
 * giflib. The colours are gathered first, because the table goes out with the screen descriptor,
 * ahead of every frame. Each frame then takes the next slice of the schedule, stamps those cells
 * with its own number and, after a full first frame, writes just the box around them. The
 * encoder's output is appended to one vector through a callback, and a failure leaves as an
 * exception while a guard closes the encoder.
 */
#include "app/finish/time_lapse_gif.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <gif_lib.h>

#include "app/data/pixel_art_photo_holder.hpp"
#include "app/finish/replay_schedule.hpp"

namespace app {

namespace {

constexpr GifByteType kClear = 0;  // the colour table's first entry stands for "nothing drawn here"

// giflib calls this for every piece of output; `UserData` is the vector handed to `EGifOpen`. The
// full length must be returned, since a smaller count is taken as a failed write.
int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

[[noreturn]] void Fail(int error) {
    const char* text = GifErrorString(error);
    throw std::runtime_error(std::string("cannot write the time-lapse: ") + (text ? text : "unknown GIF error"));
}

// Closes the encoder when an exception leaves the function. The close result is dropped here; the
// normal path releases the pointer first and checks it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        if (gif) EGifCloseFile(gif, nullptr);
    }
};

using Rgb = std::array<std::uint8_t, 3>;

// The table: clear first, then every palette colour, then the grays; a colour that is already
// in it is used again. Past 256 entries (more colours than a GIF holds, never in our pictures)
// the nearest entry stands in.
class ColourTable {
public:
    // The search starts at 1 so that a black palette colour gets an entry of its own. Matched to
    // entry 0, which is also black, it would be drawn as clear.
    GifByteType IndexOf(Rgb c) {
        for (std::size_t i = 1; i < colours_.size(); ++i)
            if (colours_[i] == c) return static_cast<GifByteType>(i);
        if (colours_.size() < 256) {
            colours_.push_back(c);
            return static_cast<GifByteType>(colours_.size() - 1);
        }
        // The nearest is the smallest sum of squared channel differences; on a tie the earlier
        // entry stays. Entry 0 is left out here too.
        std::size_t best = 1;
        long bestDistance = -1;
        for (std::size_t i = 1; i < colours_.size(); ++i) {
            long d = 0;
            for (int k = 0; k < 3; ++k) d += (long{colours_[i][k]} - c[k]) * (long{colours_[i][k]} - c[k]);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return static_cast<GifByteType>(best);
    }

    ColorMapObject* MakeMap() const {
        // A GIF colour table holds a power of two entries, so five colours give a table of 8 whose
        // last three are black filler that no pixel uses.
        int size = 2;
        while (size < static_cast<int>(colours_.size())) size *= 2;
        ColorMapObject* map = GifMakeMapObject(size, nullptr);
        if (!map) throw std::runtime_error("cannot write the time-lapse: out of memory");
        for (int i = 0; i < size; ++i) {
            const Rgb c = i < static_cast<int>(colours_.size()) ? colours_[static_cast<std::size_t>(i)] : Rgb{0, 0, 0};
            map->Colors[i] = GifColorType{c[0], c[1], c[2]};
        }
        return map;
    }

private:
    std::vector<Rgb> colours_{Rgb{0, 0, 0}};
};

// Hundredths of a second from the start of the coloring to the end of step `step` of `steps`,
// so the steps' delays always add up to the whole.
int CentisUpTo(int step, int steps) {
    // Rounding the running total, not each delay, keeps the sum exact. With 4 steps the totals are
    // 113, 225, 338 and 450, so the delays are 113, 112, 113 and 112.
    return static_cast<int>(std::lround(static_cast<double>(step) * kTimeLapseColoringCentis / steps));
}

// Writes the widely used looping extension, where a repeat count of zero means without end. It
// belongs after the screen descriptor and before the first image.
void PutLoopForever(GifFileType* gif) {
    static const GifByteType kApp[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof kApp, kApp) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        Fail(gif->Error);
}

}  // namespace

TimeLapseSize TimeLapseSizeFor(int width, int height) {
    TimeLapseSize s;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The largest whole cell size that fits both limits, at least 1. A 200 by 200 picture gets
    // min(2, 4) = 2, so it is 400 wide; the margin is (480 - 400 + 1) / 2 = 40 on each side, and
    // the canvas is 480 by 480.
    s.cellPixels = std::max(1, std::min(kTimeLapseMaxWidth / width, kTimeLapseMaxHeight / height));
    const int pictureWidth = width * s.cellPixels;
    const int pictureHeight = height * s.cellPixels;
    // Whole pixels per cell cannot always reach the narrowest width; an even clear border does.
    const int margin = std::max(0, (kTimeLapseMinWidth - pictureWidth + 1) / 2);
    s.canvasWidth = pictureWidth + 2 * margin;
    s.canvasHeight = pictureHeight + 2 * margin;
    s.left = margin;
    s.top = margin;
    return s;
}

std::vector<std::uint8_t> EncodeTimeLapseGif(const PixelArtPhotoHolder& record, const ReplaySchedule& schedule,
                                             const std::function<void(float)>& progress) {
    const int w = std::max(record.width, 1);
    const int h = std::max(record.height, 1);
    // The shortest of the three bounds every cell read below, so a record with short arrays is
    // drawn with empty cells instead of being read past its end.
    const std::size_t cellCount = std::min({record.CellCount(), record.fields.size(), record.isColored.size()});
    const TimeLapseSize size = TimeLapseSizeFor(w, h);

    // Each palette number's colour and gray in the table.
    ColourTable table;
    // Colours take their entries in one pass and grays in a second, so if the table fills up it is
    // the grays that get approximated first.
    std::vector<GifByteType> colourOf(record.colors.size()), grayOf(record.colors.size());
    for (std::size_t k = 0; k < record.colors.size(); ++k) {
        const engine::Color::Bytes b = record.colors[k].ToBytes();
        colourOf[k] = table.IndexOf({b.r, b.g, b.b});
    }
    for (std::size_t k = 0; k < record.colors.size(); ++k) {
        const engine::Color& c = record.colors[k];
        const std::uint8_t g = engine::Color::ToByte((c.r + c.g + c.b) / 3.0f);
        grayOf[k] = table.IndexOf({g, g, g});
    }
    // Gives -1 for an empty cell, a cell out of range or a number outside the palette, so other
    // results can index `colourOf` and `grayOf` directly.
    auto numberOf = [&](std::size_t cell) -> int {
        const int k = cell < cellCount ? record.fields[cell] : -1;
        return k >= 0 && static_cast<std::size_t>(k) < record.colors.size() ? k : -1;
    };

    // Canvas column and row to cell; -1 in the margin. Rows run from the top, cells from the bottom.
    std::vector<int> cellX(static_cast<std::size_t>(size.canvasWidth), -1), cellY(static_cast<std::size_t>(size.canvasHeight), -1);
    for (int px = 0; px < w * size.cellPixels; ++px) cellX[static_cast<std::size_t>(size.left + px)] = px / size.cellPixels;
    for (int py = 0; py < h * size.cellPixels; ++py) cellY[static_cast<std::size_t>(size.top + py)] = h - 1 - py / size.cellPixels;

    // Declared before `gif` so that it outlives it: giflib keeps this address and still writes to
    // it while closing.
    std::vector<std::uint8_t> out;
    out.reserve(64 * 1024);
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, AppendBytes, &error));
    if (!gif) Fail(error);
    // Extension blocks need the newer GIF version, and the version goes out with the screen
    // descriptor, so it is set first.
    EGifSetGifVersion(gif.get(), true);
    ColorMapObject* map = table.MakeMap();
    const int put = EGifPutScreenDesc(gif.get(), size.canvasWidth, size.canvasHeight, 8, 0, map);
    // giflib has copied the map by now. Freeing it before the result is checked means a failure
    // leaks nothing.
    GifFreeMapObject(map);
    if (put == GIF_ERROR) Fail(gif->Error);
    PutLoopForever(gif.get());

    const int steps = std::clamp(static_cast<int>(schedule.bursts), 1, kTimeLapseMaxSteps);
    const int frames = steps + 1;
    // The frame a cell turns colored in; 0 for cells shown colored from the start, never here.
    constexpr std::uint16_t kNever = 0xFFFF;
    std::vector<std::uint16_t> colouredIn(cellCount, kNever);
    std::vector<GifByteType> line(static_cast<std::size_t>(size.canvasWidth));
    std::size_t shown = 0;
    for (int f = 0; f < frames; ++f) {
        const bool last = f == frames - 1;
        // The last frame takes the whole schedule, so rounding in the count can leave no cell gray
        // at the end.
        const std::size_t upTo = last ? schedule.cells.size() : schedule.CountAt(static_cast<float>(f) / static_cast<float>(steps));
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (std::size_t i = shown; i < upTo; ++i) {
            const std::uint32_t c = schedule.cells[i];
            if (c >= cellCount || numberOf(c) < 0) continue;
            colouredIn[c] = static_cast<std::uint16_t>(f);
            // Cell numbers run up one column and then the next: with 12 rows, cell 30 is column 2,
            // row 6.
            const int x = static_cast<int>(c / static_cast<std::uint32_t>(h)), y = static_cast<int>(c % static_cast<std::uint32_t>(h));
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        shown = std::max(shown, upTo);

        // The first frame draws the whole canvas; later ones only the cells that turned colored,
        // over the frame before (the rest of their box is left clear, so it shows through).
        int left = 0, top = 0, width = size.canvasWidth, height = size.canvasHeight;
        if (f > 0) {
            // Nothing turned colored, but the frame must still carry its delay, so one clear pixel
            // is written.
            if (x1 < 0) {
                width = height = 1;
            } else {
                left = size.left + x0 * size.cellPixels;
                width = (x1 - x0 + 1) * size.cellPixels;
                // Cell rows count from the bottom and canvas rows from the top, so the highest
                // cell row `y1` gives the top edge.
                top = size.top + (h - 1 - y1) * size.cellPixels;
                height = (y1 - y0 + 1) * size.cellPixels;
            }
        }
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = last ? kTimeLapseHoldCentis : CentisUpTo(f + 1, steps) - CentisUpTo(f, steps);
        gcb.TransparentColor = kClear;
        GifByteType ext[4];
        const std::size_t extLength = EGifGCBToExtension(&gcb, ext);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLength), ext) == GIF_ERROR) Fail(gif->Error);
        if (EGifPutImageDesc(gif.get(), left, top, width, height, false, nullptr) == GIF_ERROR) Fail(gif->Error);
        for (int py = top; py < top + height; ++py) {
            const int y = cellY[static_cast<std::size_t>(py)];
            for (int px = left; px < left + width; ++px) {
                const int x = cellX[static_cast<std::size_t>(px)];
                GifByteType v = kClear;
                if (x >= 0 && y >= 0) {
                    const std::size_t c = PixelArtPhotoHolder::CellIndex(x, y, h);
                    const int k = numberOf(c);
                    if (k >= 0) {
                        if (f == 0)
                            v = colouredIn[c] == 0 ? colourOf[static_cast<std::size_t>(k)] : grayOf[static_cast<std::size_t>(k)];
                        else if (colouredIn[c] == f)
                            v = colourOf[static_cast<std::size_t>(k)];
                    }
                }
                line[static_cast<std::size_t>(px - left)] = v;
            }
            if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR) Fail(gif->Error);
        }
        if (progress) progress(static_cast<float>(f + 1) / static_cast<float>(frames));
    }
    // The guard lets go first, so the encoder is closed just once, where a failure can be
    // reported. Closing writes the GIF's end mark, so `out` is complete only after it.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR) Fail(error);
    return out;
}

}  // namespace app
