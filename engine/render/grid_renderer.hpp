#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// A grid of square tiles drawn as one part: each tile shows the color of one shared slot, so
// recoloring a slot recolors every tile that uses it at once. Tiles may carry a short number
// label and an outline; outlines become grid lines between outlined tiles. The platform keeps
// one texel per tile and uploads only what changed since the last frame.
//
// Tile (x, y) covers local [origin.x + x * cellSize, +cellSize] x [origin.y + y * cellSize,
// +cellSize]; tiles are stored column by column, index = x * rows + y.
class GridRenderer : public ComponentT<GridRenderer, Renderer> {
public:
    static constexpr std::uint16_t kNoSlot = 0xFFFF;
    // Labels are short numbers; anything outside 0..32767 shows none.
    using Label = std::int16_t;
    static constexpr Label kNoLabel = -1;
    enum Flags : std::uint8_t { kOutline = 1, kLabel = 2 };

    std::vector<std::shared_ptr<Material>> slots;
    Vector2 origin;
    float cellSize = 1.0f;
    // What a tile without a slot shows; opaque keeps drawing cheap.
    Color emptyColor = Color::clear();
    Color lineColor{0.84f, 0.82f, 0.88f, 1.0f};
    // A label takes labelColor or lightLabelColor, whichever contrasts more with its tile. The
    // ink is deep enough that every grey reaches 4.5:1 with one of the two.
    Color labelColor = Color::FromBytes({0x06, 0x05, 0x09, 0xFF});
    Color lightLabelColor = Color::white();
    // Labels of tiles on this slot use accentLabelColor (the chosen number, say).
    int accentSlot = -1;
    Color accentLabelColor = Color::FromBytes({0x4A, 0x2F, 0xD0, 0xFF});
    // On-screen thresholds in pixels: lines from minLinePixels cells, fading in until they are
    // whole at fullLinePixels, so zooming never makes them pop; labels from minLabelPixels,
    // faint, until they are whole at fullLabelPixels (at once when that is no more).
    float minLinePixels = 12.0f;
    float fullLinePixels = 24.0f;
    float minLabelPixels = 12.0f;
    float fullLabelPixels = 0.0f;
    float lineWidthPixels = 2.0f;
    // Digits are bold at this share of the cell; their line in the interface face is 1.36 of
    // their size, which is the label line height as a share of the cell.
    static constexpr float kLabelShare = 0.43f;
    float labelScale = kLabelShare * 1.36f;
    // How faint labels are at minLabelPixels.
    static constexpr float kFaintestLabel = 0.3f;

    DrawKind kind() const override { return DrawKind::Grid; }

    // The colour of a label on a tile of this colour (chosen numbers aside).
    const Color& LabelColorOn(const Color& tile) const;

    // How much of the line color shows for cells this many pixels wide: 0 below minLinePixels,
    // rising evenly to 1 at fullLinePixels.
    float LineOpacity(float cellPixels) const;
    // How much of a label shows on cells this many pixels wide: 0 below minLabelPixels, from
    // kFaintestLabel there rising evenly to 1 at fullLabelPixels.
    float LabelOpacity(float cellPixels) const;
    Rect localBounds() const override;

    // Keeps room for `tiles` tiles, its memory ready, so later sizes up to that allocate nothing
    // and touch no fresh page.
    void Reserve(std::size_t tiles);
    // Sets the size; every tile starts without slot, flags and label, unless `clear` is false
    // for a caller about to fill every tile itself. Storage is kept.
    void Resize(int columns, int rows, bool clear = true);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(y);
    }

    static constexpr Label ToLabel(std::int32_t number) {
        return number >= 0 && number <= 0x7FFF ? static_cast<Label>(number) : kNoLabel;
    }
    void SetTile(std::size_t index, std::uint16_t slot, std::uint8_t flags, std::int32_t label) {
        if (slot_[index] != slot) {
            slot_[index] = slot;
            if (!allDirty_) Touch(index);
        }
        flags_[index] = flags;
        label_[index] = ToLabel(label);
    }
    void SetSlot(std::size_t index, std::uint16_t slot) {
        if (slot_[index] == slot) return;
        slot_[index] = slot;
        if (!allDirty_) Touch(index);
    }
    void SetFlags(std::size_t index, std::uint8_t flags);
    // Scale of one tile's fill about its centre, 0..1 (1 = whole tile).
    void SetScale(std::size_t index, float scale);
    // The raw arrays, for filling every tile at once right after Resize (which leaves the whole
    // grid dirty, so nothing needs marking).
    std::uint16_t* slotsForFill() { return slot_.data(); }
    std::uint8_t* flagsForFill() { return flags_.data(); }
    Label* labelsForFill() { return label_.data(); }
    std::uint16_t slot(std::size_t index) const { return slot_[index]; }
    std::uint8_t flags(std::size_t index) const { return flags_[index]; }
    Label label(std::size_t index) const { return label_[index]; }
    float scale(std::size_t index) const { return scale_.empty() ? 1.0f : static_cast<float>(scale_[index]) / 255.0f; }
    // Tiles drawn smaller than whole; zero lets the drawing skip looking.
    int scaledTiles() const { return scaledTiles_; }
    const std::vector<std::uint16_t>& slotData() const { return slot_; }
    const std::vector<std::uint8_t>& flagData() const { return flags_; }

    // The grid place under a local point, or false when it lies outside.
    bool TileAt(Vector2 local, int& x, int& y) const;
    // The local centre of a tile.
    Vector2 TileCenter(int x, int y) const;

    // Tiles changed since the last TakeDirty, as an inclusive box; false when none.
    struct Box {
        int x0, y0, x1, y1;
    };
    bool TakeDirty(Box& box) const;
    // Moves when the size changes, so a drawer knows to start afresh.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    // Bytes held per tile, for memory figures.
    std::size_t BytesPerTile() const;
    // Unique for the life of the process, copies included, so a drawer can key its caches by it.
    std::uint64_t id() const { return id_.value; }

private:
    struct UniqueId {
        std::uint64_t value = Next();
        UniqueId() = default;
        UniqueId(const UniqueId&) : value(Next()) {}
        UniqueId& operator=(const UniqueId&) { return *this; }
        static std::uint64_t Next() {
            static std::uint64_t counter = 0;
            return ++counter;
        }
    };
    UniqueId id_;
    void Touch(std::size_t index);
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::uint16_t> slot_;
    std::vector<std::uint8_t> flags_;
    std::vector<Label> label_;
    std::vector<std::uint8_t> scale_;  // empty until a tile is scaled
    int scaledTiles_ = 0;
    mutable bool dirty_ = false;
    mutable bool allDirty_ = false;  // the whole grid is dirty; no box to grow
    mutable Box dirtyBox_{0, 0, -1, -1};
    std::uint64_t layoutVersion_ = 0;
};

}  // namespace engine
