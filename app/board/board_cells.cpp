/*
 * Keeps the progress model and the drawn grid in step and runs the short cell effects: pops, the
 * wrong-number flash and the finishing wave. Build fills model, slots, flags and labels in one
 * pass; Finish then colors single cells in both. Effects only change a cell's scale or slot and
 * are timed by the `now` passed in, so Update has to be called regularly to end them. Without a
 * grid the model still works and nothing is drawn.
 */
#include "app/board/board_cells.hpp"

#include <algorithm>

#include "engine/core/warm_storage.hpp"
#include "engine/render/material.hpp"

namespace app {

using engine::GridRenderer;

namespace {
constexpr std::uint8_t kUncoloredFlags = GridRenderer::kOutline | GridRenderer::kLabel;
// Far in the past, so the first press of the run is never a second press.
constexpr float kNeverClicked = -1000.0f;
}  // namespace

void BoardCells::Reserve(std::size_t cells) {
    // Room only grows, so a smaller picture after a larger one returns here at once.
    if (cells <= capacity_) return;
    capacity_ = cells;
    progress.Reserve(cells);
    engine::ReserveWarm(lastClick_, cells);
    if (grid) grid->Reserve(cells);
}

void BoardCells::Build(std::span<const std::int16_t> numbers, std::span<std::uint8_t> colored, int width, int height,
                       std::span<const std::shared_ptr<engine::Material>> full,
                       std::span<const std::shared_ptr<engine::Material>> shade) {
    // The shorter list decides, so each number has both a full and a shade slot. With 12 full and
    // 10 shade materials the size is 10, and cells numbered 10 or 11 become empty.
    paletteSize_ = static_cast<int>(std::min(full.size(), shade.size()));
    // Negative sides count as 0, and widening before the multiplication keeps it out of int range
    // limits.
    const std::size_t n = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    Reserve(n);
    lastClick_.assign(n, kNeverClicked);
    shrunk_.clear();
    DropPops();
    flash_.active = false;
    std::uint16_t* slots = nullptr;
    std::uint8_t* flags = nullptr;
    GridRenderer::Label* labels = nullptr;
    if (grid) {
        // This order is what FullSlot, ShadeSlot and FlashSlot calculate with: for a palette of
        // 10, full colors are 0 to 9, shades 10 to 19 and the flash is 20.
        grid->slots.assign(full.begin(), full.begin() + paletteSize_);
        grid->slots.insert(grid->slots.end(), shade.begin(), shade.begin() + paletteSize_);
        if (flashSlot) grid->slots.push_back(flashSlot);
        grid->Resize(width, height, false);
        // Taken after Resize, so the pointers address arrays that fit the new picture.
        slots = grid->slotsForFill();
        flags = grid->flagsForFill();
        labels = grid->labelsForFill();
    }
    const auto shadeBase = static_cast<std::uint16_t>(paletteSize_);
    // A record with fewer flags than cells is read as far as it goes but not written back.
    std::uint8_t* record = colored.size() >= n ? colored.data() : nullptr;
    // One pass: the model, the drawn tiles and the record's flags together.
    progress.Reset(numbers, colored, width, height, paletteSize_, [&](std::size_t i, int k, bool done) {
        // Reset has already read this cell's flag when it calls back, so overwriting the same
        // memory is harmless.
        if (record) record[i] = done ? 1 : 0;
        if (!slots) return;
        const bool empty = k == BoardProgress::kEmpty;
        // With a palette of 10, number 3 gets slot 3 when colored and 13 when not.
        slots[i] = empty ? GridRenderer::kNoSlot : static_cast<std::uint16_t>(k + (done ? 0 : shadeBase));
        flags[i] = empty || done ? 0 : kUncoloredFlags;
        labels[i] = static_cast<GridRenderer::Label>(k);
    });
}

void BoardCells::Clear() {
    progress.Reset({}, {}, 0, 0, 0);
    lastClick_.clear();
    shrunk_.clear();
    DropPops();
    flash_.active = false;
    if (grid) grid->Resize(0, 0);
}

bool BoardCells::Finish(std::size_t i) {
    if (!progress.Color(i)) return false;
    if (grid) grid->SetTile(i, FullSlot(progress.NumberAt(i)), 0, progress.NumberAt(i));
    return true;
}

void BoardCells::ShowUncolored(std::size_t i) {
    const int k = progress.NumberAt(i);
    if (grid && k != BoardProgress::kEmpty) grid->SetTile(i, ShadeSlot(k), kUncoloredFlags, k);
}

void BoardCells::ShowColored(std::size_t i) {
    const int k = progress.NumberAt(i);
    if (grid && k != BoardProgress::kEmpty) grid->SetTile(i, FullSlot(k), 0, k);
}

bool BoardCells::IsTouchable(std::size_t i) const {
    // The range test comes first because the model's accessors do not check the index.
    if (i >= progress.cellCount() || progress.IsEmpty(i) || progress.IsColored(i)) return false;
    // The label flag decides, so a cell drawn by ShowColored takes no touch even while the model
    // holds it uncolored.
    return !grid || (grid->flags(i) & GridRenderer::kLabel);
}

void BoardCells::Pop(std::size_t i, double now) {
    if (!grid || i >= progress.cellCount()) return;
    DropPop(i);
    if (popCount_ == kMaxPops) DropOldestPop();
    // Writes just past the newest entry; a free place is certain after the drop above. With head
    // 60 and 5 running pops the index is 65 % 64 = 1.
    PopAt(popCount_) = {static_cast<std::uint32_t>(i), true, now};
    ++popCount_;
    grid->SetScale(i, kPopFrom);
}

void BoardCells::DropOldestPop() {
    ActivePop& p = PopAt(0);
    // An inactive entry no longer owns its cell's scale, which a wave or a newer pop may have set
    // since.
    if (p.active && grid) grid->SetScale(p.cell, 1.0f);
    popHead_ = (popHead_ + 1) % kMaxPops;
    --popCount_;
}

std::size_t BoardCells::activePops() const {
    std::size_t n = 0;
    for (std::size_t k = 0; k < popCount_; ++k) n += pops_[(popHead_ + k) % kMaxPops].active;
    return n;
}

void BoardCells::DropPop(std::size_t i) {
    // The entry is only switched off and keeps its place, which preserves the start order. It
    // leaves the ring once it reaches the front.
    for (std::size_t k = 0; k < popCount_; ++k)
        if (ActivePop& p = PopAt(k); p.active && p.cell == i) p.active = false;
}

void BoardCells::DropPops() {
    popHead_ = 0;
    popCount_ = 0;
}

void BoardCells::Flash(std::size_t i, double now) {
    if (!grid || !flashSlot || i >= progress.cellCount() || progress.IsEmpty(i) || progress.IsColored(i)) return;
    // Gives the previous cell its shade back first, as flash_ remembers just one cell.
    EndFlash();
    flash_ = {static_cast<std::uint32_t>(i), true, now};
    grid->SetSlot(i, FlashSlot());
}

void BoardCells::EndFlash() {
    if (!flash_.active) return;
    flash_.active = false;
    // Colored meanwhile: it shows its full color already.
    if (grid && grid->slot(flash_.cell) == FlashSlot()) ShowUncolored(flash_.cell);
}

void BoardCells::Shrink(std::size_t i, float scale, double until) {
    if (!grid || i >= progress.cellCount()) return;
    // The wave owns the cell's size from now on.
    DropPop(i);
    grid->SetScale(i, scale);
    // A cell shrunk again returns with its earlier entry: a wave reaches each cell once.
    shrunk_.push_back({static_cast<std::uint32_t>(i), static_cast<float>(until)});
}

void BoardCells::ReturnScale(std::size_t i) {
    DropPop(i);
    if (grid && i < progress.cellCount()) grid->SetScale(i, 1.0f);
    std::erase_if(shrunk_, [i](const Pending& p) { return p.cell == i; });
}

void BoardCells::Update(double now) {
    if (flash_.active && now - flash_.start >= kFlashSeconds) EndFlash();
    while (popCount_ > 0 && (!PopAt(0).active || now - PopAt(0).start >= kPopSeconds)) DropOldestPop();
    // The front is already cleared of ended pops, but inactive entries can remain further back and
    // are skipped.
    for (std::size_t k = 0; k < popCount_; ++k) {
        const ActivePop& p = PopAt(k);
        if (!p.active || !grid) continue;
        // Ease out: quick at first, settling into place.
        const float u = static_cast<float>(std::clamp((now - p.start) / kPopSeconds, 0.0, 1.0));
        // Halfway, at 0.07 s, u is 0.5 and the scale is 0.7 + 0.3 * 0.75 = 0.925.
        grid->SetScale(p.cell, kPopFrom + (1.0f - kPopFrom) * (1.0f - (1.0f - u) * (1.0f - u)));
    }
    if (shrunk_.empty()) return;
    // The predicate also restores the size, so each cell due is reset in the same pass that
    // removes its entry.
    std::erase_if(shrunk_, [&](const Pending& p) {
        if (p.until > now) return false;
        if (grid) grid->SetScale(p.cell, 1.0f);
        return true;
    });
}

std::size_t BoardCells::BytesHeld() const {
    return progress.BytesHeld() + lastClick_.capacity() * sizeof(float) + shrunk_.capacity() * sizeof(Pending);
}

}  // namespace app
