/*
 * Builds an Animator component and its AnimatorController from an <Animator> layout element.
 * RegisterAnimLayout hands AddAnimator to the layout registry. AddAnimator then reads the child
 * elements in one pass, with Keys, ParamType and Mode parsing the attribute text, and checks names
 * that refer to other elements in a second pass. The node gets its component only after both
 * passes. Errors go through ctx.Fail, and the code counts on that call not returning.
 */
#include "engine/anim/anim_layout.hpp"

#include <charconv>
#include <sstream>

#include "engine/anim/animator.hpp"
#include "engine/scene/layout.hpp"

namespace engine {

namespace {

// Splits the attribute at whitespace, so "0:1 0.5:2" gives two keys: value 1 at time 0 and value 2
// at time 0.5. Keys may be written in any order, because AddTrack sorts them by time.
std::vector<Keyframe> Keys(const pugi::xml_node& x, LayoutContext& ctx) {
    std::vector<Keyframe> out;
    std::istringstream in(ctx.RequireString(x, "keys"));
    std::string item;
    while (in >> item) {
        auto colon = item.find(':');
        Keyframe k;
        const char* b = item.data();
        const char* e = b + item.size();
        bool ok = colon != std::string::npos;
        if (ok) {
            auto r1 = std::from_chars(b, b + colon, k.time);
            auto r2 = std::from_chars(b + colon + 1, e, k.value);
            // Both numbers must use up all their text, since from_chars stops quietly at the first
            // character it cannot read: "1s:2" fails on the time and "0:2x" on the value. The last
            // test rejects "0:", where nothing follows the colon.
            ok = r1.ec == std::errc() && r1.ptr == b + colon && r2.ec == std::errc() && r2.ptr == e && colon + 1 < item.size();
        }
        if (!ok) ctx.Fail(x, "keys: \"" + item + "\" is not time:value");
        if (k.time < 0) ctx.Fail(x, "keys: times start at 0");
        out.push_back(k);
    }
    if (out.empty()) ctx.Fail(x, "a <Track> needs at least one key");
    return out;
}

AnimatorParameterType ParamType(const pugi::xml_node& x, LayoutContext& ctx) {
    std::string t = ctx.String(x, "type", "int");
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    // No return follows, here or at the end of Mode, so Fail has to leave the function by throwing
    // or ending the program.
    ctx.Fail(x, "parameter type must be int, float, bool or trigger");
}

ConditionMode Mode(const pugi::xml_node& x, LayoutContext& ctx) {
    std::string m = ctx.String(x, "mode", "equals");
    if (m == "equals") return ConditionMode::Equals;
    if (m == "notEqual") return ConditionMode::NotEqual;
    if (m == "greater") return ConditionMode::Greater;
    if (m == "less") return ConditionMode::Less;
    if (m == "if") return ConditionMode::If;
    if (m == "ifNot") return ConditionMode::IfNot;
    ctx.Fail(x, "mode must be equals, notEqual, greater, less, if or ifNot");
}

void AddAnimator(Node& n, const pugi::xml_node& x, LayoutContext& ctx) {
    ctx.AllowOnly(x, {"default", "speed", "unscaled"});
    auto c = std::make_shared<AnimatorController>();
    // May stay empty: the check after the loop only looks up a name that was given.
    c->defaultState = ctx.String(x, "default", "");
    for (pugi::xml_node el : x.children()) {
        // Skips XML comments and stray text, which are nodes too and would otherwise be rejected
        // as unknown elements.
        if (el.type() != pugi::node_element) continue;
        std::string_view tag = el.name();
        if (tag == "Parameter") {
            ctx.AllowOnly(el, {"name", "type", "value"});
            std::string name = ctx.RequireString(el, "name");
            if (c->FindParameter(name) >= 0) ctx.Fail(el, "parameter \"" + name + "\" is declared twice");
            auto type = ParamType(el, ctx);
            // The controller takes every starting value as a float, so bools and triggers are read
            // as true or false and stored as 1 or 0.
            float v = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger
                          ? (ctx.Bool(el, "value", false) ? 1.0f : 0.0f)
                          : ctx.Float(el, "value", 0.0f);
            c->AddParameter(name, type, v);
        } else if (tag == "State") {
            ctx.AllowOnly(el, {"name", "length", "speed", "loop"});
            std::string name = ctx.RequireString(el, "name");
            if (c->FindState(name) >= 0) ctx.Fail(el, "state \"" + name + "\" is declared twice");
            // A transition's from attribute uses this name as a wildcard, so a real state of that
            // name could not be told apart from it.
            if (name == AnimatorTransition::kAnyState) ctx.Fail(el, "\"Any\" stands for every state; pick another name");
            auto& s = c->AddState(name, ctx.Float(el, "length", 0.0f));
            s.speed = ctx.Float(el, "speed", 1.0f);
            s.loop = ctx.Bool(el, "loop", false);
            // Created at the first <Track>, so a state without tracks keeps a null clip.
            std::shared_ptr<AnimationClip> clip;
            for (pugi::xml_node part : el.children()) {
                if (part.type() != pugi::node_element) continue;
                std::string_view pt = part.name();
                if (pt == "Track") {
                    ctx.AllowOnly(part, {"path", "property", "keys", "stepped"});
                    std::string prop = ctx.RequireString(part, "property");
                    // Checked at load because AnimationClip::Sample silently skips a property it
                    // cannot find. Custom properties must therefore be registered before the
                    // layout is read.
                    if (!AnimationProperties::Find(prop)) ctx.Fail(part, "unknown property \"" + prop + "\"");
                    if (!clip) clip = std::make_shared<AnimationClip>();
                    clip->AddTrack(ctx.String(part, "path", ""), prop, Keys(part, ctx), ctx.Bool(part, "stepped", false));
                } else if (pt == "StateBehaviour") {
                    ctx.AllowOnly(part, {"type"});
                    std::string type = ctx.RequireString(part, "type");
                    // Behaviour types, like properties, have to be registered before a layout that
                    // names them is read.
                    const StateBehaviourFactory* f = StateBehaviourRegistry::Find(type);
                    if (!f) ctx.Fail(part, "unknown state behaviour \"" + type + "\"");
                    s.behaviours.push_back(*f);
                } else {
                    ctx.Fail(part, "a <State> holds <Track> and <StateBehaviour>, not <" + std::string(pt) + ">");
                }
            }
            if (clip) clip->name = name;
            s.clip = clip;
        } else if (tag == "Transition") {
            ctx.AllowOnly(el, {"from", "to", "exitTime", "toSelf"});
            auto& t = c->AddTransition(ctx.RequireString(el, "from"), ctx.RequireString(el, "to"));
            if (ctx.Has(el, "exitTime")) t.AtExitTime(ctx.Float(el, "exitTime", 1.0f));
            t.canTransitionToSelf = ctx.Bool(el, "toSelf", false);
            for (pugi::xml_node cond : el.children()) {
                if (cond.type() != pugi::node_element) continue;
                if (std::string_view(cond.name()) != "Condition")
                    ctx.Fail(cond, "a <Transition> holds <Condition> elements only");
                ctx.AllowOnly(cond, {"param", "mode", "value"});
                // With only param given, the mode is equals and the value 0, so the condition
                // tests for zero. A bool or trigger that should fire when set needs mode "if"
                // written out.
                t.When(ctx.RequireString(cond, "param"), Mode(cond, ctx), ctx.Float(cond, "value", 0.0f));
            }
            // Such a transition would have nothing to decide when it is taken.
            if (t.conditions.empty() && !t.hasExitTime)
                ctx.Fail(el, "a <Transition> needs a <Condition> or an exitTime");
        } else {
            ctx.Fail(el, "an <Animator> holds <Parameter>, <State> and <Transition>, not <" + std::string(tag) + ">");
        }
    }
    // Names are checked once everything is declared, so the order of elements does not matter.
    if (!c->defaultState.empty() && c->FindState(c->defaultState) < 0)
        ctx.Fail(x, "default state \"" + c->defaultState + "\" is not declared");
    // Pairs the nth <Transition> element with the nth stored transition, so a failure is reported
    // at the right element. This holds as long as the first pass adds exactly one transition per
    // element, in document order.
    std::size_t ti = 0;
    for (pugi::xml_node el : x.children("Transition")) {
        const auto& t = c->transitions[ti++];
        // The wildcard is accepted only as a source. As a target it fails the next check, because
        // no state can be declared with that name.
        if (t.from != AnimatorTransition::kAnyState && c->FindState(t.from) < 0)
            ctx.Fail(el, "transition from undeclared state \"" + t.from + "\"");
        if (c->FindState(t.to) < 0) ctx.Fail(el, "transition to undeclared state \"" + t.to + "\"");
        for (const auto& cond : t.conditions)
            if (c->FindParameter(cond.parameter) < 0)
                ctx.Fail(el, "condition on undeclared parameter \"" + cond.parameter + "\"");
    }
    // Added last, so a layout that fails above leaves no half-built Animator on the node. Each
    // element builds its own controller, which is handed over here.
    auto* a = n.AddComponent<Animator>();
    a->controller = std::move(c);
    a->speed = ctx.Float(x, "speed", 1.0f);
    a->useUnscaledTime = ctx.Bool(x, "unscaled", false);
}

}  // namespace

void RegisterAnimLayout() {
    // The initialiser of a local static runs once, so later calls register nothing again.
    static const bool done = [] {
        LayoutRegistry::RegisterComponent("Animator", AddAnimator);
        return true;
    }();
    (void)done;
}

}  // namespace engine
