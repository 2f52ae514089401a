#pragma once

#include "engine/render/color.hpp"

namespace engine {

class Node;

// The color of a node's drawn parts, for animations and fades: world renderers (Tintable) and
// interface graphics alike. The first part's color, or white when it has none.
Color NodeTint(const Node& node);
// Sets one channel (0 r, 1 g, 2 b, 3 a) on every such part of the node.
void SetNodeTintChannel(Node& node, int channel, float value);

}  // namespace engine
