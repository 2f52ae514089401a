#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/core/behaviour.hpp"

namespace engine {

class Animator;

// What a state behaviour learns about its state.
struct AnimatorStateInfo {
    std::string_view name;
    float length = 0.0f;          // seconds of one pass at speed 1
    float time = 0.0f;            // seconds of state time since entry
    float normalizedTime = 0.0f;  // time / length; counts on past 1 (looping states: passes done)
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return n == name; }
};

// Code attached to an animator state. Each animator makes its own instances of the behaviours of
// its controller's states. OnStateEnter runs in the step that enters the state, OnStateUpdate in
// every later step while the state lasts (before the state's transitions are checked), and
// OnStateExit in the step that leaves it.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

// State behaviour types by name, for layout files.
class StateBehaviourRegistry {
public:
    static void Register(std::string type, StateBehaviourFactory factory);
    template <class T>
    static void Register(std::string type) {
        Register(std::move(type), [] { return std::make_unique<T>(); });
    }
    static const StateBehaviourFactory* Find(std::string_view type);
};

template <class T>
struct StateBehaviourRegistrar {
    explicit StateBehaviourRegistrar(const char* type) { StateBehaviourRegistry::Register<T>(type); }
};

#define REGISTER_STATE_BEHAVIOUR(T) \
    static const ::engine::StateBehaviourRegistrar<T> pixelart_state_behaviour_registrar_##T(#T)

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

enum class ConditionMode { Equals, NotEqual, Greater, Less, If, IfNot };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    float threshold = 0.0f;
};

// A way out of a state: when every condition holds and, with an exit time, once the state's
// normalized time has reached it. Transitions leave at once; there is no blending.
struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any";
    std::string from;  // a state name, or "Any" for every state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // only for "Any" transitions

    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0.0f) {
        conditions.push_back({std::move(parameter), mode, threshold});
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalized = 1.0f) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only lasts
    float length = 0.0f;  // seconds; 0 takes the clip's length
    float speed = 1.0f;
    bool loop = false;
    std::vector<StateBehaviourFactory> behaviours;

    float Length() const { return length > 0.0f ? length : (clip ? clip->length() : 0.0f); }
    template <class T, class... A>
    AnimatorState& AddBehaviour(A... args) {
        behaviours.push_back([=] { return std::make_unique<T>(args...); });
        return *this;
    }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    float defaultValue = 0.0f;
};

// The states, parameters and transitions several animators can share. Build it before handing
// it to animators; the first state added is the default unless defaultState names another.
class AnimatorController {
public:
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    AnimatorState& AddState(std::string name, float length = 0.0f, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);

    int FindState(std::string_view name) const;      // -1 when absent
    int FindParameter(std::string_view name) const;  // -1 when absent
};

// Plays a controller on its node: one current state at a time, its clip sampled on the node,
// transitions checked every step. It steps in LateUpdate on the frame clock, after every
// Update, so parameters set in an Update take effect in the same frame.
//
// Each time the node starts showing, the parameters go back to their defaults and the default
// state is entered; when it stops showing, the current state is left (OnStateExit). Unknown parameter or state names are logged and ignored.
class Animator : public BehaviourT<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Enters the state now (leaving the current one), at a normalized time.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // The current state; an empty name before the animator first showed or without states.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInState(std::string_view state) const;

    // Advances by dt seconds of state time (times `speed`); LateUpdate calls it every frame.
    void Step(float dt);

    // The first state behaviour of type T made for this animator, or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& list : instances_)
            for (const auto& b : list)
                if (auto* p = dynamic_cast<T*>(b.get())) return p;
        return nullptr;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Prepare();
    void EnterDefault();
    float* Param(std::string_view name, const char* op);
    const float* Param(std::string_view name) const;
    AnimatorStateInfo Info(int state, float time) const;
    void Enter(int state, float time);
    void Exit();
    bool Holds(const AnimatorTransition& t, float normalized) const;
    void ConsumeTriggers(const AnimatorTransition& t);

    std::shared_ptr<const AnimatorController> prepared_;
    std::vector<float> params_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> instances_;
    int state_ = -1;
    float time_ = 0.0f;
    int depth_ = 0;          // re-entry guard: behaviours may call Play or setters
};

}  // namespace engine
