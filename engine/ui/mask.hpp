#pragma once

#include "engine/core/behaviour.hpp"

namespace engine {

// Clips everything below its node to the node's rectangle, for drawing and for pointer hits.
// A graphic on the mask's own node is drawn unless showMaskGraphic is off.
class Mask : public BehaviourT<Mask> {
public:
    bool showMaskGraphic = true;
};

// The same clipping without a graphic of its own.
class RectMask2D : public BehaviourT<RectMask2D> {};

}  // namespace engine
