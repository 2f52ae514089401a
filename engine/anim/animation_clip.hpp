#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// Sets one animatable number on a node. Built in: "pos.x" "pos.y" "pos.z" (local position),
// "scale" (x and y together), "scale.x" "scale.y" "scale.z", "rot.z" (degrees), "active" (shown
// when the value is 0.5 or more) and "color.r" "color.g" "color.b" "color.a" (every drawn part of
// the node: world renderers and interface graphics). Other modules add their own with AnimationProperties::Register.
using PropertySetter = std::function<void(Node& node, float value)>;

class AnimationProperties {
public:
    static void Register(std::string name, PropertySetter setter);
    // Null when no such property is known.
    static const PropertySetter* Find(std::string_view name);
};

// Keys of one property of one node, found by a path relative to the animated node ("" for itself).
struct AnimationTrack {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // in time order
    bool stepped = false;        // hold each key's value until the next, instead of blending

    // Value at time t; before the first key the first value, after the last the last value.
    float Evaluate(float t) const;
};

// Keyframed tracks played by an animator state. Unknown properties and paths that find no node
// are skipped when sampled, so one missing part does not stop the rest from moving.
struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;

    // Time of the last key of any track.
    float length() const;
    AnimationTrack& AddTrack(std::string path, std::string property, std::vector<Keyframe> keys, bool stepped = false);
    void Sample(Node& root, float time) const;
};

}  // namespace engine
