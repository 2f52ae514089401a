#pragma once

#include "engine/core/behaviour.hpp"

namespace app {

// The four power-ups of the board: wand, bomb and kill-the-color are armed with their button and
// applied by touching a cell; the tornado acts at once. One instance, in `powerUpsController`.
class PowerUpsController : public engine::BehaviourT<PowerUpsController> {
public:
    static inline PowerUpsController* powerUpsController = nullptr;

    // Which touch-applied power-up is armed; at most one. Kept while the board is away.
    static inline bool magicWandActivated = false;
    static inline bool bombActivated = false;
    static inline bool killTheColorActivated = false;
    // Applied during the current touch; cleared when every finger is up.
    static inline bool magicWandUsed = false;
    static inline bool bombUsed = false;
    static inline bool killTheColorUsed = false;
};

}  // namespace app
