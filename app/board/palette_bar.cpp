/*
 * Keeps the row of number entries in step with the chosen color. Each entry node is named with its
 * palette number in decimal, and that name is the key throughout: a press hands it to the
 * callback, Choose parses it back into activeColor, and Entry looks nodes up by it. Choosing also
 * sets a scroll target, which Update approaches frame by frame, and recolors the board's shade
 * materials. Cleared entries remain children of the holder until the frame ends, so code that
 * looks for live entries has to skip those pending destruction.
 */
#include "app/board/palette_bar.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "app/board/board_cells.hpp"
#include "app/board/coloring_controll.hpp"
#include "app/board/palette_entry.hpp"
#include "app/shell/sound_controller.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/material.hpp"

namespace app {

// Reads the first run of digits: "a12b3" gives 12. A name without digits, or a number too large
// for int, returns false and leaves `out` as it was. The casts to unsigned char are needed because
// isdigit is undefined for negative char values.
bool FirstNumberIn(std::string_view name, int& out) {
    auto first = std::find_if(name.begin(), name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (first == name.end()) return false;
    auto last = std::find_if(first, name.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    auto [ptr, ec] = std::from_chars(&*first, &*first + (last - first), out);
    return ec == std::errc{};
}

namespace {

void Play(SoundController::SOUND_IDS id) {
    if (SoundController::soundsController) SoundController::soundsController->PlaySound(id);
}

}  // namespace

// Only open numbers get an entry, so position and number can differ: with 0, 2 and 5 open, number
// 5 sits at position 2.
void PaletteBar::Build(const std::function<bool(int)>& open, const std::function<void(std::string_view)>& choose, BoardCells& cells) {
    const int paletteSize = static_cast<int>(p_.palette.size());
    for (int a = 0; a < paletteSize && p_.entryTemplate && p_.holder; ++a) {
        if (!open(a)) continue;
        engine::Node* entry = engine::Node::Instantiate(*p_.entryTemplate, p_.holder);
        std::string name = std::to_string(a);
        entry->name = name;
        entry->SetActive(true);
        // The callback captures `choose` and `name` by value because it is called long after this
        // loop and its locals are gone.
        PaletteEntry::Setup(*entry, p_.palette[static_cast<std::size_t>(a)], name, [choose, name] { choose(name); });
    }
    engine::Node* first = nullptr;
    if (p_.holder)
        for (const auto& child : p_.holder->children())
            if (!child->isPendingDestroy()) {
                // When a board replaces another within one frame, the old entries still come first
                // in the list; taking one of them would choose a number from the last board.
                first = child.get();
                break;
            }
    if (first) {
        PaletteEntry::Select(*first);
        // The bar opens with its first number chosen; a press must color what the bar shows, and
        // the board highlights it from the start.
        int number = 0;
        if (FirstNumberIn(first->name, number)) ColoringControll::activeColor = number;
    } else if (p_.holder && p_.holder->childCount() > 0) {
        // Every child is on its way out and no new entry was made, so there is no number to
        // highlight and the shades stay as they are.
        return;
    }
    RecolorShades(ColoringControll::activeColor, cells);
}

// Destruction is deferred to the end of the frame, so the child list does not change under this
// loop.
void PaletteBar::Clear() {
    if (p_.holder)
        for (const auto& child : p_.holder->children()) engine::Node::Destroy(child.get());
}

// A name without a number changes nothing, not even the sound. The autoChosen flag counts for one
// call: it selects the "color done" sound and is cleared, so the next press by hand sounds like a
// pick again.
void PaletteBar::Choose(std::string_view name, BoardCells& cells) {
    int n = 0;
    if (!FirstNumberIn(name, n)) return;
    ColoringControll::activeColor = n;
    if (p_.autoChosen) {
        p_.autoChosen = false;
        Play(SoundController::SOUND_IDS::COLOR_DONE);
    } else {
        Play(SoundController::SOUND_IDS::PICK_COLOR);
    }
    if (p_.holder) {
        const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(std::max(engine::Screen::height, 1));
        int i = 0;
        for (const auto& child : p_.holder->children()) {
            engine::Node* entry = child.get();
            // Entries of the last board go at the end of the frame; they hold no position.
            if (entry->isPendingDestroy()) continue;
            if (entry->name == name) {
                // All swatches are reset before the new one is selected; the other way round the
                // reset would undo the selection.
                for (const auto& other : p_.holder->children()) PaletteEntry::ResetSwatch(*other);
                PaletteEntry::Select(*entry);
                p_.target = ScrollTargetFor(i, static_cast<int>(p_.palette.size()), aspect);
                p_.moving = true;
            } else {
                PaletteEntry::ShowSelectionMark(*entry, false);
            }
            // Counts live entries only, so `i` is the position in the bar as the player sees it.
            ++i;
        }
    }
    RecolorShades(n, cells);
}

// Twenty steps of 0.05 take an entry at scale 1 down to about zero. The entry is then deactivated
// but not destroyed, so it stays a child and Entry can still find it. The node must stay alive
// until the coroutine ends.
engine::Routine PaletteBar::LetGo(engine::Node* entry) {
    PaletteEntry::ShowLabel(*entry, false);
    PaletteEntry::ShowDoneMark(*entry, true);
    co_await engine::WaitForSeconds(0.2);
    for (int step = 0; step < 20; ++step) {
        entry->SetLocalScale({entry->localScale.x - 0.05f, entry->localScale.y - 0.05f, entry->localScale.z});
        co_await engine::WaitForSeconds(0.005);
    }
    co_await engine::WaitForEndOfFrame();
    entry->SetActive(false);
}

// Scroll positions run from 0 to 1 and the step is the frame time, so a full sweep takes one
// second and 0.2 to 0.7 takes half a second. The tolerance stops writes once the target is
// reached.
void PaletteBar::Update(float deltaTime) {
    if (!p_.moving || !p_.scroller) return;
    const float pos = PaletteEntry::ScrollPosition(p_.scroller);
    if (std::fabs(pos - p_.target) > 0.001f)
        PaletteEntry::SetScrollPosition(p_.scroller, engine::Mathf::MoveTowards(pos, p_.target, deltaTime));
}

// Compares whole names, so 1 does not match "12". Twelve characters hold any int, and the text
// needs no terminator because its length is passed along.
engine::Node* PaletteBar::Entry(int number) const {
    if (!p_.holder || number < 0) return nullptr;
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string_view name(digits, static_cast<std::size_t>(end - digits));
    for (const auto& child : p_.holder->children())
        if (!child->isPendingDestroy() && child->name == name) return child.get();
    return nullptr;
}

// The average of the channels, lifted by 0.2 so that dark colors stay readable as gray: (0.9, 0.3,
// 0.3) gives 0.7, black gives 0.2, and white is capped at 1.
engine::Color PaletteBar::ShadeOf(const engine::Color& c) {
    float v = std::clamp((c.r + c.g + c.b) / 3.0f + 0.2f, 0.0f, 1.0f);
    return {v, v, v, 1.0f};
}

// Zoomed in, cells that are not chosen turn plain white; zoomed out, they keep a gray that follows
// their own color.
engine::Color PaletteBar::ShadeFor(const engine::Color& c, bool chosen, bool zoomedIn) {
    if (chosen) return zoomedIn ? kLightGray : kActiveSelectedColor;
    return zoomedIn ? engine::Color::white() : ShadeOf(c);
}

void PaletteBar::RecolorShades(int chosen, BoardCells& cells) {
    const bool zoomedIn = ColoringControll::smallOrthograficSize;
    const std::size_t count = std::min(p_.palette.size(), p_.shadeSlots.size());
    for (std::size_t k = 0; k < count; ++k)
        if (p_.shadeSlots[k]) p_.shadeSlots[k]->SetColor(ShadeFor(p_.palette[k], static_cast<int>(k) == chosen, zoomedIn));
    // The range is checked before ShadeSlot is asked; -1 means no slot is accented.
    if (cells.grid) cells.grid->accentSlot = chosen >= 0 && chosen < cells.paletteSize() ? cells.ShadeSlot(chosen) : -1;
}

// `v` is how many entries do not fit on the screen. At aspect 0.5625 about 6.72 fit, so 20 entries
// give v = 13.28 and position 5 scrolls to 4 / 13.28, about 0.30. Position 0 comes out negative
// and is clamped to 0, position 15 is clamped to 1. If everything fits, the early return also
// avoids dividing by zero.
float PaletteBar::ScrollTargetFor(int position, int paletteLength, float screenAspect) {
    float v = static_cast<float>(paletteLength) - (screenAspect * 12.149153f - 0.11186439f);
    if (v <= 0.0f) return 0.0f;
    return std::clamp(static_cast<float>(position - 1) / v, 0.0f, 1.0f);
}

}  // namespace app
