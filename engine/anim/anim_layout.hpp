#pragma once

namespace engine {

// Adds the layout element Animator with its parameters, states, tracks, state behaviours and
// transitions (see engine/render/LAYOUT.md). Safe to call more than once.
void RegisterAnimLayout();

}  // namespace engine
