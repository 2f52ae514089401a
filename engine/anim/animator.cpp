/*
 * Runs a state machine on a node, following the states, parameters and transitions of a shared
 * controller. Prepare turns the controller into private data: one float per parameter and one list
 * of behaviour objects per state, both addressed by the controller's own indices. Step then
 * advances the state's time, samples its clip, updates its behaviours and looks for a transition,
 * in that order. State changes after setup go through Enter and Exit, whether they come from Step,
 * Play or the node being shown or hidden.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "engine/anim/anim_layout.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {
// The comma expression runs the registration during static initialization and stores true, so the
// constant exists only for that side effect.
[[maybe_unused]] const bool kLayoutElementsRegistered = (RegisterAnimLayout(), true);

// A function-local static is built on first use, so static registrars in other source files can
// add to it whatever order they start in. The transparent comparator lets Find search by
// string_view without building a string.
std::map<std::string, StateBehaviourFactory, std::less<>>& Behaviours() {
    static std::map<std::string, StateBehaviourFactory, std::less<>> m;
    return m;
}
}  // namespace

// Registering a name again replaces the earlier factory.
void StateBehaviourRegistry::Register(std::string type, StateBehaviourFactory factory) {
    Behaviours()[std::move(type)] = std::move(factory);
}

const StateBehaviourFactory* StateBehaviourRegistry::Find(std::string_view type) {
    auto it = Behaviours().find(type);
    return it == Behaviours().end() ? nullptr : &it->second;
}

// The returned reference lasts only until the next AddParameter, which may move the vector's
// storage. The same holds for AddState and AddTransition.
AnimatorParameter& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    parameters.push_back({std::move(name), type, defaultValue});
    return parameters.back();
}

AnimatorState& AnimatorController::AddState(std::string name, float length, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    return states.back();
}

// States are stored by name and looked up while stepping, so a transition may be added before the
// states it joins. The order of adding is the order of checking.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// With duplicate names the first one added is found.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Only the setup is copied. Run-time data starts empty, so the copy makes its own behaviours in
// Prepare and shares no state with the original.
Animator::Animator(const Animator& other)
    : BehaviourT<Animator>(other), controller(other.controller), speed(other.speed), useUnscaledTime(other.useUnscaledTime) {}

Animator::~Animator() = default;

// Rebuilds the run-time data when the controller pointer differs from the one last prepared. Edits
// inside the same controller are not noticed, so its states and parameters must be complete before
// this runs.
void Animator::Prepare() {
    if (prepared_ == controller) return;
    prepared_ = controller;
    state_ = -1;
    time_ = 0.0f;
    params_.clear();
    instances_.clear();
    if (!controller) return;
    for (const auto& p : controller->parameters) params_.push_back(p.defaultValue);
    instances_.resize(controller->states.size());
    // Empty factories and factories that return null are left out, so the list for a state can be
    // shorter than its behaviours.
    for (std::size_t i = 0; i < controller->states.size(); ++i)
        for (const auto& make : controller->states[i].behaviours)
            if (auto b = make ? make() : nullptr) instances_[i].push_back(std::move(b));
}

void Animator::OnEnable() {
    Prepare();
    if (!controller) return;
    // Prepare returns early when the controller is unchanged, so values from the last time the
    // node was shown have to be reset here.
    for (std::size_t i = 0; i < params_.size(); ++i) params_[i] = controller->parameters[i].defaultValue;
    EnterDefault();
}

// An empty defaultState means index 0, and an unknown name falls back to it with a warning. A
// controller without states enters nothing and leaves state_ at -1.
void Animator::EnterDefault() {
    if (!prepared_) return;
    int s = prepared_->defaultState.empty() ? 0 : prepared_->FindState(prepared_->defaultState);
    if (s < 0) {
        Log::Warn("Animator on {}: no default state {}", name(), prepared_->defaultState);
        s = 0;
    }
    if (s < static_cast<int>(prepared_->states.size())) Enter(s, 0.0f);
}

void Animator::OnDisable() { Exit(); }

void Animator::LateUpdate() { Step(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

// Prepares first, so a setter works before the first step. OnEnable still puts defaults over
// values set before it.
float* Animator::Param(std::string_view n, const char* op) {
    Prepare();
    int i = controller ? controller->FindParameter(n) : -1;
    if (i < 0) {
        Log::Warn("Animator on {}: {} of unknown parameter {}", name(), op, n);
        return nullptr;
    }
    return &params_[static_cast<std::size_t>(i)];
}

// Being const, this cannot prepare. Until the current controller has been prepared the getters
// return 0 or false, even for a parameter whose default is 5.
const float* Animator::Param(std::string_view n) const {
    if (prepared_ != controller || !controller) return nullptr;
    int i = controller->FindParameter(n);
    return i < 0 ? nullptr : &params_[static_cast<std::size_t>(i)];
}

// Every parameter type is kept as a float, so whole numbers are exact only up to 16777216 in size.
// The declared type is not checked.
void Animator::SetInteger(std::string_view n, int v) {
    if (float* p = Param(n, "SetInteger")) *p = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view n) const {
    const float* p = Param(n);
    // The cast drops the fraction, so a stored 2.9 reads as 2.
    return p ? static_cast<int>(*p) : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (float* p = Param(n, "SetFloat")) *p = v;
}
float Animator::GetFloat(std::string_view n) const {
    const float* p = Param(n);
    return p ? *p : 0.0f;
}
void Animator::SetBool(std::string_view n, bool v) {
    if (float* p = Param(n, "SetBool")) *p = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view n) const {
    const float* p = Param(n);
    return p && *p != 0.0f;
}
// A trigger is a bool that stays set until a transition using it fires, ResetTrigger clears it or
// the defaults return.
void Animator::SetTrigger(std::string_view n) { SetBool(n, true); }
void Animator::ResetTrigger(std::string_view n) { SetBool(n, false); }

// An index outside the states gives the default info with an empty name. Otherwise the name is a
// view into the controller's string, so it must not outlive the controller.
AnimatorStateInfo Animator::Info(int s, float time) const {
    AnimatorStateInfo info;
    if (!prepared_ || s < 0 || s >= static_cast<int>(prepared_->states.size())) return info;
    const AnimatorState& st = prepared_->states[static_cast<std::size_t>(s)];
    info.name = st.name;
    info.length = st.Length();
    info.time = time;
    // A state without length is over as soon as it starts.
    info.normalizedTime = info.length > 0.0f ? time / info.length : 1.0f;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const { return Info(state_, time_); }

bool Animator::IsInState(std::string_view s) const { return GetCurrentAnimatorStateInfo().IsName(s); }

// The clip is sampled before OnStateEnter, so behaviours see the node already in the state's pose.
// If one of them switches to another state, the loop ends and the remaining behaviours get no
// enter call.
void Animator::Enter(int s, float time) {
    state_ = s;
    time_ = time;
    const AnimatorState& st = prepared_->states[static_cast<std::size_t>(s)];
    if (st.clip && node()) st.clip->Sample(*node(), time);
    AnimatorStateInfo info = Info(s, time);
    for (std::size_t i = 0; i < instances_[static_cast<std::size_t>(s)].size() && state_ == s; ++i)
        instances_[static_cast<std::size_t>(s)][i]->OnStateEnter(*this, info);
}

void Animator::Exit() {
    if (state_ < 0 || !prepared_) return;
    int s = state_;
    AnimatorStateInfo info = Info(s, time_);
    // Cleared before the callbacks, so a nested Exit does nothing and a query from OnStateExit
    // finds no current state.
    state_ = -1;
    for (auto& b : instances_[static_cast<std::size_t>(s)]) b->OnStateExit(*this, info);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Prepare();
    int s = controller ? controller->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warn("Animator on {}: Play of unknown state {}", name(), stateName);
        return;
    }
    Exit();
    // The normalized time is turned into seconds: 0.5 in a state lasting 4 seconds starts at 2.
    Enter(s, normalizedTime * controller->states[static_cast<std::size_t>(s)].Length());
}

// All conditions must hold, and an unknown parameter makes the transition fail. Normalized time
// keeps growing in looping states, so with a length of 2 seconds an exit time of 1.5 is reached at
// 3 seconds, halfway through the second pass.
bool Animator::Holds(const AnimatorTransition& t, float normalized) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every step
    if (t.hasExitTime && normalized < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        int i = prepared_->FindParameter(c.parameter);
        if (i < 0) return false;
        float v = params_[static_cast<std::size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::If: ok = v != 0.0f; break;
            case ConditionMode::IfNot: ok = v == 0.0f; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets just the triggers this transition tested, so one SetTrigger does not drive a second
// transition. Bools and numbers keep their values.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        int i = prepared_->FindParameter(c.parameter);
        if (i >= 0 && prepared_->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
            params_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

void Animator::Step(float dt) {
    // A behaviour that calls Step from inside a step gets no effect, which prevents recursion.
    if (depth_ > 0) return;
    ++depth_;
    Prepare();
    // A controller handed over after the node showed starts here, keeping parameters already set.
    if (prepared_ && state_ < 0) {
        // Entering the default state uses up this step. Its time starts at 0 and dt is not added.
        EnterDefault();
    } else if (prepared_) {
        const int s = state_;
        const AnimatorState& st = prepared_->states[static_cast<std::size_t>(s)];
        // A negative dt counts as zero, and the animator's and the state's speeds multiply: 0.1
        // seconds at speeds 2 and 0.5 adds 0.1.
        time_ += std::max(0.0f, dt) * speed * st.speed;
        float len = st.Length();
        // A looping state wraps the sample time while time_ itself runs on: at 2.5 seconds with
        // length 1 the clip is sampled at 0.5. Other states hold at their length, so a state
        // shorter than its clip never reaches the clip's end.
        if (st.clip && node()) st.clip->Sample(*node(), st.loop && len > 0.0f ? std::fmod(time_, len) : std::min(time_, len));
        AnimatorStateInfo info = Info(s, time_);
        for (std::size_t i = 0; i < instances_[static_cast<std::size_t>(s)].size() && state_ == s; ++i)
            instances_[static_cast<std::size_t>(s)][i]->OnStateUpdate(*this, info);
        // Transitions from any state come first, then the state's own, each in the order made.
        bool fired = false;
        // If a behaviour has already moved to another state, no transition is checked in this
        // step.
        for (int pass = 0; pass < 2 && state_ == s && !fired; ++pass) {
            for (const auto& t : prepared_->transitions) {
                bool any = t.from == AnimatorTransition::kAnyState;
                if (any != (pass == 0) || (!any && t.from != st.name)) continue;
                int to = prepared_->FindState(t.to);
                // Without canTransitionToSelf, an "Any" transition whose conditions stay true
                // would restart its own target on every step.
                if (to < 0 || (any && to == s && !t.canTransitionToSelf)) continue;
                if (!Holds(t, info.normalizedTime)) continue;
                // Triggers are cleared before the exit and enter callbacks, so a trigger set again
                // by a behaviour there is kept for a later step.
                ConsumeTriggers(t);
                Exit();
                Enter(to, 0.0f);
                fired = true;
                // At most one transition fires per step, so a chain of states with true conditions
                // takes one step for each.
                break;
            }
        }
    }
    --depth_;
}

}  // namespace engine
