/*
 * Holds one picture's record, cells and preview pixels and keeps them in step as cells are
 * colored. Build fills all three from the record, and from then on ColorCell changes them together
 * and tells the observers. Color and TakeOverRecord both end in ColorCell, so repeated calls for
 * one cell report it once.
 */
#include "app/board/board_session.hpp"

#include <algorithm>

#include "engine/render/texture2d.hpp"

namespace app {

void BoardSession::Reserve(std::size_t cells) {
    cells_.Reserve(cells);
    if (!preview_) preview_ = std::make_shared<engine::Texture2D>();
    preview_->Reserve(cells);
}

void BoardSession::Build(std::shared_ptr<PixelArtPhotoHolder> record, PictureRef where,
                         std::span<const std::shared_ptr<engine::Material>> fullSlots,
                         std::span<const std::shared_ptr<engine::Material>> shadeSlots, std::span<const engine::Color::Bytes> full,
                         std::span<const engine::Color::Bytes> shade, engine::Color::Bytes empty) {
    record_ = std::move(record);
    picture_ = where;
    // A change left from the previous picture must not be reported for this one.
    previewChanged_ = false;
    if (!record_) {
        cells_.Clear();
        return;
    }
    PixelArtPhotoHolder& r = *record_;
    // A record always has both cell arrays at full size; one that does not is never indexed past its end.
    r.fields.resize(r.CellCount(), -1);
    r.isColored.resize(r.CellCount(), 0);
    const int w = std::max(r.width, 0), h = std::max(r.height, 0);
    // This also creates the preview texture when there is none, and FillPreview uses it without a
    // check.
    Reserve(r.CellCount());
    cells_.Build(r.fields, r.isColored, w, h, fullSlots, shadeSlots);
    // Copied because ColorCell paints preview pixels long after the caller's span may be gone.
    fullBytes_.assign(full.begin(), full.end());
    FillPreview(full, shade, empty);
}

void BoardSession::Clear() {
    record_.reset();
    picture_ = {};
    cells_.Clear();
}

// Reads numbers and colored flags from the progress model, so the cells must be built first. Both
// color spans need an entry for every number that occurs in the picture.
void BoardSession::FillPreview(std::span<const engine::Color::Bytes> full, std::span<const engine::Color::Bytes> shade,
                               engine::Color::Bytes empty) {
    const BoardProgress& progress = cells_.progress;
    const int w = progress.width(), h = progress.height();
    preview_->Resize(w, h);
    preview_->name = "preview";
    preview_->filterMode = engine::FilterMode::Point;
    preview_->wrapMode = engine::WrapMode::Clamp;
    // Preview rows run bottom to top, cells column by column. A band of eight rows at a time
    // reads each column's eight cells together and writes eight rows in order.
    auto pixels = preview_->GetRawTextureData();
    auto* out = reinterpret_cast<engine::Color::Bytes*>(pixels.data());
    const std::int16_t* numbers = progress.numbers().data();
    const std::uint8_t* colored = progress.colored().data();
    const auto hs = static_cast<std::size_t>(h);
    const auto ws = static_cast<std::size_t>(w);
    constexpr std::size_t kBand = 8;
    for (std::size_t y0 = 0; y0 < hs; y0 += kBand) {
        const std::size_t y1 = std::min(hs, y0 + kBand);
        for (std::size_t x = 0; x < ws; ++x) {
            const std::size_t column = x * hs;
            for (std::size_t y = y0; y < y1; ++y) {
                // On a board 3 wide and 10 high, cell (1, 4) is read at 1 * 10 + 4 = 14 and
                // written at 4 * 3 + 1 = 13.
                const std::size_t i = column + y;
                const int k = numbers[i];
                out[y * ws + x] = k < 0 ? empty : (colored[i] ? full[static_cast<std::size_t>(k)] : shade[static_cast<std::size_t>(k)]);
            }
        }
    }
}

ColorResult BoardSession::Color(int x, int y) {
    const BoardProgress& p = cells_.progress;
    // Checked before the index is formed: with a height of 10, (0, 12) would give 12, which is
    // cell (1, 2).
    if (!p.Contains(x, y)) return {};
    return ColorCell(p.Index(x, y));
}

ColorResult BoardSession::ColorCell(std::size_t cell) {
    const BoardProgress& p = cells_.progress;
    if (!record_ || cell >= p.cellCount() || p.IsEmpty(cell)) return {};
    PixelArtPhotoHolder& r = *record_;
    // A cell handle may have finished the cell already; the record and the preview still follow.
    const bool fresh = cells_.Finish(cell);
    // Only a cell that both the model and the record already had as colored counts as nothing
    // done.
    if (!fresh && r.isColored[cell]) return {};
    r.isColored[cell] = 1;
    r.isStarted = true;
    ColorResult result;
    result.cell = cell;
    result.x = p.XOf(cell);
    result.y = p.YOf(cell);
    result.number = p.NumberAt(cell);
    if (preview_ && static_cast<std::size_t>(result.number) < fullBytes_.size()) {
        preview_->SetPixel32(result.x, result.y, fullBytes_[static_cast<std::size_t>(result.number)]);
        previewChanged_ = true;
    }
    // The picture is tested first, since its last cell is also the last of its number. The counts
    // already include this cell because Finish ran above.
    result.outcome = p.AllColored()                 ? ColorOutcome::PictureDone
                     : p.Remaining(result.number) == 0 ? ColorOutcome::NumberDone
                                                       : ColorOutcome::Colored;
    // Observers are called last, so they find the model, record and preview up to date.
    if (observer_) observer_->CellColored(result);
    for (CellColoredObserver* o : boardObservers_)
        if (o) o->CellColored(result);
    return result;
}

bool BoardSession::AddBoardObserver(CellColoredObserver* observer) {
    // Looking for the observer first keeps it from taking two places and hearing each cell twice.
    for (CellColoredObserver*& o : boardObservers_)
        if (o == observer) return true;
    for (CellColoredObserver*& o : boardObservers_)
        if (!o) {
            o = observer;
            return true;
        }
    return false;
}

void BoardSession::RemoveBoardObserver(CellColoredObserver* observer) {
    // The place is emptied rather than closed up, and a later observer can take it.
    for (CellColoredObserver*& o : boardObservers_)
        if (o == observer) o = nullptr;
}

void BoardSession::TakeOverRecord() {
    if (!record_) return;
    const std::size_t n = cells_.progress.cellCount();
    // Going through ColorCell updates the preview and tells the observers for these cells too. It
    // does not turn them away, as Finish still reports them as new.
    for (std::size_t i = 0; i < n; ++i)
        if (record_->isColored[i] && !cells_.progress.IsColored(i)) ColorCell(i);
}

void BoardSession::CompleteNumbers(std::vector<int>& out) const {
    out.clear();
    if (!record_) return;
    for (int k = 0; k < static_cast<int>(record_->colors.size()); ++k)
        if (cells_.progress.Remaining(k) == 0) out.push_back(k);
}

void BoardSession::OpenNumbers(std::vector<int>& out) const {
    out.clear();
    if (!record_) return;
    for (int k = 0; k < static_cast<int>(record_->colors.size()); ++k)
        if (cells_.progress.Remaining(k) != 0) out.push_back(k);
}

bool BoardSession::TakePreviewChange() {
    const bool changed = previewChanged_;
    // Reading clears the flag, so a single caller should own the preview upload.
    previewChanged_ = false;
    return changed;
}

}  // namespace app
