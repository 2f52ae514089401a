#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/part_registry.hpp"

namespace engine {

// A box-shaped touch area in its node's local space. Ray casts hit it only while it is enabled
// and its node is showing. A size of 0 on an axis gives a flat box, still hit face on.
class BoxCollider : public ComponentT<BoxCollider> {
public:
    BoxCollider();
    BoxCollider(const BoxCollider& other);
    ~BoxCollider() override;

    bool enabled = true;
    Vector3 center;
    Vector3 size = Vector3::one();
    int layer = 0;

    bool isActiveAndEnabled() const;
    // World-space axis-aligned bounds (min corner, size), for diagnostics and culling.
    Rect worldRect() const;

private:
    template <class>
    friend class PartRegistry;
    friend class Physics;
    BoxCollider& operator=(const BoxCollider&) = default;
    RegistrySlot registrySlot_;
};

}  // namespace engine
