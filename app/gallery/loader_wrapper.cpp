/*
 * Marks the root of its node's tree to survive scene loads.
 */
#include "app/gallery/loader_wrapper.hpp"

#include "engine/core/node.hpp"

namespace app {

void LoaderWrapper::Awake() {
    if (node()) engine::Node::DontDestroyOnLoad(node()->root());
}

}  // namespace app
