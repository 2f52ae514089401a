/*
 * Turns a panel red for a moment and then gives back its colour, both halves sharing one list of
 * running flashes. The first flash of a panel records its colour; a repeat only restarts the wait.
 */
#include "app/photo/wrong_input_flash.hpp"

#include <algorithm>

#include "engine/ui/image.hpp"

namespace app {

void WrongInputFlash::Flash(engine::Behaviour& owner, engine::Image* panel) {
    if (!panel) return;
    auto it = std::find_if(active_.begin(), active_.end(), [panel](const Active& a) { return a.panel == panel; });
    if (it == active_.end()) {
        active_.push_back({panel, panel->color, {}});
        it = active_.end() - 1;
    } else {
        owner.StopCoroutine(it->routine);  // the colour remembered by the first flash stays
    }
    panel->color = kRed;
    it->routine = owner.StartCoroutine(Restore(this, panel));
}

bool WrongInputFlash::IsFlashing(const engine::Image* panel) const {
    return std::any_of(active_.begin(), active_.end(), [panel](const Active& a) { return a.panel == panel; });
}

engine::Routine WrongInputFlash::Restore(WrongInputFlash* self, engine::Image* panel) {
    co_await engine::WaitForSeconds(kSeconds);
    // The entry is looked up again after the wait, since other flashes may have moved or removed
    // entries meanwhile.
    auto it = std::find_if(self->active_.begin(), self->active_.end(), [panel](const Active& a) { return a.panel == panel; });
    if (it == self->active_.end()) co_return;
    panel->color = it->original;
    self->active_.erase(it);
}

}  // namespace app
