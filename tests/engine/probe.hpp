#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node.hpp"

namespace probe {

// Every hook call of every Probe, as "tag:Hook", in call order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
}

// Takes the journal so far, joined by spaces, and clears it.
inline std::string Take() {
    std::string s = Joined(Journal());
    Journal().clear();
    return s;
}

// Records its hooks and can run an action inside any of them.
class Probe : public engine::BehaviourT<Probe> {
public:
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    std::string tag;
    bool recordUpdates = true;
    std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;

protected:
    void Awake() override { Hit("Awake", onAwake); }
    void OnEnable() override { Hit("OnEnable", onEnable); }
    void Start() override { Hit("Start", onStart); }
    void Update() override {
        ++updates;
        if (recordUpdates) Hit("Update", onUpdate);
        else if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (recordUpdates) Journal().push_back(tag + ":LateUpdate");
    }
    void OnDisable() override { Hit("OnDisable", onDisable); }
    void OnDestroy() override { Hit("OnDestroy", onDestroy); }
    void OnApplicationPause(bool p) override { Journal().push_back(tag + (p ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { Journal().push_back(tag + ":Quit"); }

private:
    void Hit(const char* hook, const std::function<void(Probe&)>& fn) {
        Journal().push_back(tag + ":" + hook);
        if (fn) fn(*this);
    }
};

}  // namespace probe
