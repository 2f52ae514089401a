#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/render/color.hpp"

namespace engine {
class Image;
}

namespace app {

// The red flash of a panel whose input is missing: the panel turns red and gets its own colour
// back after half a second. A second flash while the first is showing keeps the colour from
// before the first one, so the panel never stays red.
class WrongInputFlash {
public:
    static constexpr double kSeconds = 0.5;
    static constexpr engine::Color kRed{0.898f, 0.282f, 0.302f, 1.0f};

    // Runs the flash as a routine of `owner`, which must stay showing for the colour to come back.
    void Flash(engine::Behaviour& owner, engine::Image* panel);
    bool IsFlashing(const engine::Image* panel) const;

private:
    struct Active {
        engine::Image* panel;
        engine::Color original;
        engine::RoutineHandle routine;
    };
    static engine::Routine Restore(WrongInputFlash* self, engine::Image* panel);
    std::vector<Active> active_;
};

}  // namespace app
