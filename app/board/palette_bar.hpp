#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Material;
class Node;
class ScrollRect;
}  // namespace engine

namespace app {

class BoardCells;

// The palette bar under the board: one entry per open number, the chosen one marked and
// scrolled to, done numbers let go, and the one rule for the shade an uncolored cell shows.
// It works on the board screen's scene parts and fields, which it holds by reference, so the
// scene wiring and the Part's field names stay on the screen.
class PaletteBar {
public:
    static inline const engine::Color kLightGray{0.88f, 0.88f, 0.88f, 1.0f};
    static inline const engine::Color kActiveSelectedColor{0.81f, 0.93f, 0.93f, 1.0f};

    struct Parts {
        engine::Node*& entryTemplate;
        engine::Node*& holder;
        engine::ScrollRect*& scroller;
        std::vector<std::shared_ptr<engine::Material>>& shadeSlots;
        const std::vector<engine::Color>& palette;
        float& target;       // where the scroller is moving to, 0..1
        bool& moving;        // whether it is moving there
        bool& autoChosen;    // the next choice follows a done number (its sound)
    };
    explicit PaletteBar(Parts parts) : p_(parts) {}

    // An entry for every number `open` says is open, each calling `choose` with its name when
    // pressed; the first is chosen (ColoringControll::activeColor) and the shades follow.
    void Build(const std::function<bool(int)>& open, const std::function<void(std::string_view)>& choose, BoardCells& cells);
    // Drops every entry (they go at the end of the frame).
    void Clear();
    // Makes the number in `name` the active one: sound, selection mark, scroll, shades.
    void Choose(std::string_view name, BoardCells& cells);
    // The number is done: its entry shows its done mark and shrinks away (the routine to run).
    engine::Routine LetGo(engine::Node* entry);
    // Every frame: moves the scroller towards its target.
    void Update(float deltaTime);
    void StopScrolling() { p_.moving = false; }

    engine::Node* Entry(int number) const;

    // The one shade rule: what an uncolored cell of palette color c shows, chosen or not, in
    // the zoomed-in (white) or zoomed-out (gray) mode.
    static engine::Color ShadeOf(const engine::Color& c);
    static engine::Color ShadeFor(const engine::Color& c, bool chosen, bool zoomedIn);
    // Recolors every shade slot for the chosen number in the current display mode and points
    // the grid's accent at it.
    void RecolorShades(int chosen, BoardCells& cells);
    // Where the bar scrolls to select the entry at `position` among `paletteLength` entries.
    static float ScrollTargetFor(int position, int paletteLength, float screenAspect);

private:
    Parts p_;
};

// The first run of decimal digits in a name, as the palette entries and cells pass numbers on.
bool FirstNumberIn(std::string_view name, int& out);

}  // namespace app
