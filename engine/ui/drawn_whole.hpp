#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

// The graphics under this node form one picture (a list tile: its card, image and labels) that a
// renderer may draw once and copy again while none of them changes, even as the whole moves.
class DrawnWhole : public BehaviourT<DrawnWhole> {};

}  // namespace engine
