#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/board/board_progress.hpp"
#include "engine/render/grid_renderer.hpp"

namespace engine {
class Material;
}

namespace app {

// The board's cells: the progress model plus what each cell looks like in the one drawn grid
// (which slot fills it, whether it shows its number and its border) and the little per-cell
// state a press needs. Contiguous arrays, kept from picture to picture.
//
// The grid's slots are the full-color slots of the palette followed by its shade slots, so
// recoloring a shade recolors every uncolored cell of that number at once.
class BoardCells {
public:
    BoardProgress progress;
    engine::GridRenderer* grid = nullptr;
    // The slot a cell flashes in when pressed with the wrong number; the grid gets it after the
    // palette's slots.
    std::shared_ptr<engine::Material> flashSlot;

    // Keeps room for `cells` cells in every array, its memory ready (see engine::ReserveWarm).
    void Reserve(std::size_t cells);
    std::size_t capacity() const { return capacity_; }

    // Takes a record's cells and draws each colored or uncolored through the given slots. The
    // record's colored flags are brought in line: an empty cell is never colored.
    void Build(std::span<const std::int16_t> numbers, std::span<std::uint8_t> colored, int width, int height,
               std::span<const std::shared_ptr<engine::Material>> full,
               std::span<const std::shared_ptr<engine::Material>> shade);
    // No cells; the grid draws nothing.
    void Clear();

    std::uint16_t FullSlot(int k) const { return static_cast<std::uint16_t>(k); }
    std::uint16_t ShadeSlot(int k) const { return static_cast<std::uint16_t>(paletteSize_ + k); }
    std::uint16_t FlashSlot() const { return static_cast<std::uint16_t>(2 * paletteSize_); }
    int paletteSize() const { return paletteSize_; }

    // Marks the cell colored in the model and draws it in its full color, lineless and without
    // its number. False when it was empty or colored already.
    bool Finish(std::size_t i);
    // Draws the cell uncolored: shade slot, border and number shown.
    void ShowUncolored(std::size_t i);
    // Draws the cell colored (full slot, lineless, no number), the model left as it is; a replay
    // shows the picture's cells this way.
    void ShowColored(std::size_t i);
    // A cell takes touches while its number shows.
    bool IsTouchable(std::size_t i) const;

    float& lastClick(std::size_t i) { return lastClick_[i]; }

    // A freshly colored cell pops: its fill grows from kPopFrom to full size over kPopSeconds.
    // Only the latest kMaxPops pops run; an older one still running is cut to full size.
    static constexpr float kPopFrom = 0.7f;
    static constexpr double kPopSeconds = 0.14;
    static constexpr std::size_t kMaxPops = 64;
    void Pop(std::size_t i, double now);
    std::size_t activePops() const;
    // An uncolored cell shows the flash slot for kFlashSeconds, then its shade again (a new
    // flash ends the one before). Colored cells never flash.
    static constexpr double kFlashSeconds = 0.2;
    void Flash(std::size_t i, double now);

    // The wave of a finished picture: the cell shrinks now and returns to full size at `until`.
    void Shrink(std::size_t i, float scale, double until);
    void ReturnScale(std::size_t i);
    // Moves the pops on and returns the cells whose time has come.
    void Update(double now);

    std::size_t BytesHeld() const;

private:
    int paletteSize_ = 0;
    std::size_t capacity_ = 0;
    std::vector<float> lastClick_;
    struct Pending {
        std::uint32_t cell;
        float until;
    };
    std::vector<Pending> shrunk_;
    // A small ring in start order, so coloring never allocates and a frame looks only at the
    // pops still running. Every pop lasts as long, so they end oldest first.
    struct ActivePop {
        std::uint32_t cell = 0;
        bool active = false;
        double start = 0.0;
    };
    std::array<ActivePop, kMaxPops> pops_{};
    std::size_t popHead_ = 0;
    std::size_t popCount_ = 0;
    ActivePop& PopAt(std::size_t k) { return pops_[(popHead_ + k) % kMaxPops]; }
    void DropOldestPop();
    void DropPops();
    void DropPop(std::size_t i);
    struct ActiveFlash {
        std::uint32_t cell = 0;
        bool active = false;
        double start = 0.0;
    } flash_;
    void EndFlash();
};

}  // namespace app
