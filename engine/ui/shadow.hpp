#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/render/color.hpp"

namespace engine {

// Drawn under the graphic of its node (usually a text): one copy shifted by effectDistance.
class Shadow : public BehaviourT<Shadow> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

// Four copies shifted by effectDistance towards each diagonal.
class Outline : public BehaviourT<Outline> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
