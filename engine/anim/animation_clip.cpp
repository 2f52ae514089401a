/*
 * Applies keyframed values to a node tree through a shared table of named property setters.
 * AnimationClip::Sample resolves each track's node and setter, asks the track for its value at the
 * given time, and passes that value to the setter. Evaluation and clip length both rely on keys
 * being in time order, which AddTrack establishes.
 */
#include "engine/anim/animation_clip.hpp"

#include <algorithm>
#include <map>

#include "engine/core/node.hpp"
#include "engine/anim/tint_access.hpp"

namespace engine {

namespace {

// Built on first use, so Register also works during static initialisation. The transparent
// comparator lets Find search with a string_view without making a string.
std::map<std::string, PropertySetter, std::less<>>& Table() {
    static std::map<std::string, PropertySetter, std::less<>> t = [] {
        std::map<std::string, PropertySetter, std::less<>> m;
        // One channel of a transform vector, written back through the node's setter.
        auto with = [](Vector3 vec, float Vector3::*channel, float v) {
            vec.*channel = v;
            return vec;
        };
        // Each setter changes one channel and keeps the node's current values for the others, so
        // separate pos.x and pos.y tracks combine.
        m["pos.x"] = [with](Node& n, float v) { n.SetLocalPosition(with(n.localPosition, &Vector3::x, v)); };
        m["pos.y"] = [with](Node& n, float v) { n.SetLocalPosition(with(n.localPosition, &Vector3::y, v)); };
        m["pos.z"] = [with](Node& n, float v) { n.SetLocalPosition(with(n.localPosition, &Vector3::z, v)); };
        m["scale"] = [](Node& n, float v) { n.SetLocalScale({v, v, n.localScale.z}); };
        m["scale.x"] = [with](Node& n, float v) { n.SetLocalScale(with(n.localScale, &Vector3::x, v)); };
        m["scale.y"] = [with](Node& n, float v) { n.SetLocalScale(with(n.localScale, &Vector3::y, v)); };
        m["scale.z"] = [with](Node& n, float v) { n.SetLocalScale(with(n.localScale, &Vector3::z, v)); };
        m["rot.z"] = [with](Node& n, float v) { n.SetLocalEulerAngles(with(n.localEulerAngles, &Vector3::z, v)); };
        // Interpolated values switch at one half: keys 0:0 and 1:1 activate the node from time
        // 0.5.
        m["active"] = [](Node& n, float v) { n.SetActive(v >= 0.5f); };
        m["color.r"] = [](Node& n, float v) { SetNodeTintChannel(n, 0, v); };
        m["color.g"] = [](Node& n, float v) { SetNodeTintChannel(n, 1, v); };
        m["color.b"] = [](Node& n, float v) { SetNodeTintChannel(n, 2, v); };
        m["color.a"] = [](Node& n, float v) { SetNodeTintChannel(n, 3, v); };
        return m;
    }();
    return t;
}

}  // namespace

// Registering an existing name replaces its setter, built-in ones included.
void AnimationProperties::Register(std::string name, PropertySetter setter) { Table()[std::move(name)] = std::move(setter); }

const PropertySetter* AnimationProperties::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

// Holds the first and last values outside the key range. With keys 0:0 and 2:10, time 0.5 gives 10
// * 0.5 / 2 = 2.5, or 0 when stepped.
float AnimationTrack::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The early returns above ensure it is neither the first key
    // nor the end, so stepping back one is valid. Where two keys share a time, the later one
    // applies from that moment, which makes a jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (stepped) return a.value;
    float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

float AnimationClip::length() const {
    float l = 0.0f;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) l = std::max(l, tr.keys.back().time);
    return l;
}

AnimationTrack& AnimationClip::AddTrack(std::string path, std::string property, std::vector<Keyframe> keys,
                                        bool stepped) {
    // Stable, so keys with equal times keep their written order, which decides the direction of a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), std::move(property), std::move(keys), stepped});
    return tracks.back();
}

void AnimationClip::Sample(Node& root, float time) const {
    for (const auto& tr : tracks) {
        Node* target = tr.path.empty() ? &root : root.Find(tr.path);
        const PropertySetter* set = AnimationProperties::Find(tr.property);
        // A track without keys must be skipped, or Evaluate's fallback of 0 would overwrite the
        // property.
        if (!target || !set || tr.keys.empty()) continue;
        (*set)(*target, tr.Evaluate(time));
    }
}

}  // namespace engine
