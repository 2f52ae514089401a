#pragma once

namespace engine {

// Adds the layout element Animator with its parameters, states, tracks, state behaviours and
// transitions (see engine/render/LAYOUT.md). Done at start-up by any program that
// links the animator; calling it again is harmless.
void RegisterAnimLayout();

}  // namespace engine
