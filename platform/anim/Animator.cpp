/*
 * Reads animators from template JSON and runs their state machines. Read checks the names that
 * transitions and conditions refer to, so a broken template fails with the path to the fault.
 * Setters change parameters at once, but states react later, when AnimatorRuntime calls Advance on
 * the enabled animators: it asks Holds about each layer's transitions in order, takes the first
 * that fits and then moves the state's time on. What each layer plays is kept in `current_`, which
 * Sync matches to the public `layers` before it is used.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/EngineLog.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

namespace {

// A "from" with this name is stored as an empty string, the form Holds tests for.
constexpr std::string_view kAnyState = "Any State";

const char* KindName(AnimatorParameter::Type t) { return t == AnimatorParameter::Type::Bool ? "bool" : "trigger"; }

// Throws naming the member within `where`.
template <class F>
void Within(const std::string& where, F&& read) {
    // Nested calls build a path from the outside in, such as "transitions"[0]: "conditions"[0]:
    // and then the reason. Whatever standard exception was thrown leaves as a runtime_error.
    try {
        read();
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
}

// Null means the key is absent, which callers take as nothing to read; a value of another kind,
// JSON null included, throws. The pointer goes into `j` and lasts no longer than it.
const nlohmann::json* ListMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) throw std::runtime_error(std::string("\"") + key + "\": expected a list");
    return &*it;
}

// States are read first, because the default and the transitions are checked against them.
// `parameters` must already be complete for the same reason.
AnimatorLayer ReadLayer(const nlohmann::json& j, const std::vector<AnimatorParameter>& parameters) {
    AnimatorLayer layer;
    Fields::Read(j, "name", layer.name);
    Fields::Read(j, "default", layer.defaultState);
    if (const auto* states = ListMember(j, "states"))
        for (size_t i = 0; i < states->size(); ++i)
            Within("\"states\"[" + std::to_string(i) + "]", [&] {
                const nlohmann::json& s = (*states)[i];
                if (!s.is_object()) throw std::runtime_error("expected an object");
                AnimatorStateData state;
                Fields::Read(s, "name", state.name);
                Fields::Read(s, "length", state.length);
                Fields::Read(s, "loop", state.loop);
                Fields::Read(s, "speed", state.speed);
                // An empty name has other meanings: no current state in Holds, and any state in a
                // transition's "from".
                if (state.name.empty()) throw std::runtime_error("\"name\": a state needs a name");
                layer.states.push_back(std::move(state));
            });
    if (!layer.defaultState.empty() && !layer.Find(layer.defaultState))
        throw std::runtime_error("\"default\": no state \"" + layer.defaultState + "\"");
    if (const auto* transitions = ListMember(j, "transitions"))
        for (size_t i = 0; i < transitions->size(); ++i)
            Within("\"transitions\"[" + std::to_string(i) + "]", [&] {
                const nlohmann::json& t = (*transitions)[i];
                if (!t.is_object()) throw std::runtime_error("expected an object");
                AnimatorTransition transition;
                Fields::Read(t, "from", transition.from);
                Fields::Read(t, "to", transition.to);
                if (transition.from == kAnyState) transition.from.clear();
                if (!transition.from.empty() && !layer.Find(transition.from))
                    throw std::runtime_error("\"from\": no state \"" + transition.from + "\"");
                // A missing "to" fails here too, as no state has an empty name. Advance relies on
                // this check when it turns the target into an index.
                if (!layer.Find(transition.to)) throw std::runtime_error("\"to\": no state \"" + transition.to + "\"");
                if (const auto* conditions = ListMember(t, "conditions"))
                    for (size_t k = 0; k < conditions->size(); ++k)
                        Within("\"conditions\"[" + std::to_string(k) + "]", [&] {
                            const nlohmann::json& c = (*conditions)[k];
                            if (!c.is_object()) throw std::runtime_error("expected an object");
                            AnimatorCondition condition;
                            Fields::Read(c, "parameter", condition.parameter);
                            Fields::Read(c, "is", condition.value);
                            if (std::none_of(parameters.begin(), parameters.end(),
                                             [&](const AnimatorParameter& p) { return p.name == condition.parameter; }))
                                throw std::runtime_error("\"parameter\": no parameter \"" + condition.parameter + "\"");
                            transition.conditions.push_back(std::move(condition));
                        });
                layer.transitions.push_back(std::move(transition));
            });
    return layer;
}

}  // namespace

// With duplicate names the first state wins. The result points into `states`, so callers can
// subtract its start to get an index, but changing the list invalidates it.
const AnimatorStateData* AnimatorLayer::Find(std::string_view state) const {
    for (const AnimatorStateData& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

// The first parameter with the name decides: if its type is wrong the result is null, even if a
// later one would fit. `warned_` is keyed by name alone, so a name reported as missing stays
// silent if it later exists with the wrong type. The const_cast lets the const GetBool share this
// lookup with the setters.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameter::Type type) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) {
            if (p.type == type) return const_cast<AnimatorParameter*>(&p);
            if (warned_.emplace(name).second)
                EngineLog::Write(LogKind::Warning, "Animator \"" + scenit()->name() + "\": parameter \"" +
                                                       std::string(name) + "\" is a " + KindName(p.type) +
                                                       ", not a " + KindName(type));
            return nullptr;
        }
    if (warned_.emplace(name).second)
        EngineLog::Write(LogKind::Warning, "Animator \"" + scenit()->name() + "\": parameter \"" +
                                               std::string(name) + "\" does not exist");
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorParameter* p = Find(name, AnimatorParameter::Type::Bool)) p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
    const AnimatorParameter* p = Find(name, AnimatorParameter::Type::Bool);
    return p && p->value;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set over any number of frames until a transition that reads it is taken or
    // ResetTrigger clears it.
    if (AnimatorParameter* p = Find(name, AnimatorParameter::Type::Trigger)) p->value = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (AnimatorParameter* p = Find(name, AnimatorParameter::Type::Trigger)) p->value = false;
}

// `layers` is public and may grow or shrink between calls. Layers already known keep their state
// and time, removed ones are dropped from the end, and new ones start at time 0. It is const, over
// a mutable `current_`, so that a mere query can bring it up to date.
void Animator::Sync() const {
    const size_t before = current_.size();
    current_.resize(layers.size());
    for (size_t l = before; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        const AnimatorStateData* first = layer.defaultState.empty()
                                             ? (layer.states.empty() ? nullptr : &layer.states.front())
                                             : layer.Find(layer.defaultState);
        // -1 marks a layer with nothing to play: it has no states, or its default names none of
        // them.
        current_[l] = {first ? static_cast<int>(first - layer.states.data()) : -1, 0};
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    Sync();
    AnimatorStateInfo info;
    if (layer < 0 || static_cast<size_t>(layer) >= layers.size()) return info;
    const Current& now = current_[static_cast<size_t>(layer)];
    const auto& states = layers[static_cast<size_t>(layer)].states;
    // The index may be stale if the state list was shortened after it was stored.
    if (now.state < 0 || static_cast<size_t>(now.state) >= states.size()) return info;
    const AnimatorStateData& s = states[static_cast<size_t>(now.state)];
    info.name = s.name;
    info.length = s.length;
    info.loop = s.loop;
    // Time is not wrapped for loops, so 2 s into a 0.8 s state gives 2.5. A state of length 0
    // reports 0 instead of dividing by it.
    info.normalizedTime = s.length > 0 ? static_cast<float>(now.time / s.length) : 0;
    return info;
}

// Works in playback mode too, since only Advance looks at that flag. Parameters and triggers are
// left as they are, so the next Advance may move straight on from the state chosen here.
bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Sync();
    for (size_t l = 0; l < layers.size(); ++l) {
        if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
        const AnimatorStateData* s = layers[l].Find(state);
        if (!s) continue;
        current_[l].state = static_cast<int>(s - layers[l].states.data());
        // The default of minus infinity, like NaN, becomes time 0. Otherwise 0.5 of a 2 s state is
        // 1 s.
        current_[l].time = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * s->length : 0;
        return true;
    }
    EngineLog::Write(LogKind::Warning,
                     "Animator \"" + scenit()->name() + "\": state \"" + std::string(state) + "\" could not be found");
    return false;
}

bool Animator::Holds(const AnimatorTransition& t, const Current& now, const AnimatorLayer& layer) const {
    const std::string_view current =
        now.state >= 0 && static_cast<size_t>(now.state) < layer.states.size() ? layer.states[size_t(now.state)].name
                                                                                : std::string_view();
    // An any-state transition is refused when its target is already playing; otherwise a bool left
    // on would restart the state each frame. A named "from" may lead back to itself.
    if (t.from.empty() ? t.to == current : t.from != current) return false;
    for (const AnimatorCondition& c : t.conditions) {
        auto p = std::find_if(parameters.begin(), parameters.end(),
                              [&](const AnimatorParameter& q) { return q.name == c.parameter; });
        if (p == parameters.end()) return false;
        // Conditions must hold together, and a transition without conditions holds at once. For a
        // trigger the condition's own value is ignored; it only has to be set.
        if (p->type == AnimatorParameter::Type::Trigger ? !p->value : p->value != c.value) return false;
    }
    return true;
}

void Animator::Advance(double seconds) {
    Sync();
    if (playback_) return;
    for (size_t l = 0; l < layers.size(); ++l) {
        const AnimatorLayer& layer = layers[l];
        Current& now = current_[l];
        for (const AnimatorTransition& t : layer.transitions) {
            if (!Holds(t, now, layer)) continue;
            // Triggers are reset before the next layer is looked at, so one used by layer 0 is no
            // longer set for layer 1 in the same frame.
            for (const AnimatorCondition& c : t.conditions)
                for (AnimatorParameter& p : parameters)
                    if (p.name == c.parameter && p.type == AnimatorParameter::Type::Trigger) p.value = false;
            // `t.to` must name a state of this layer, which ReadLayer has checked for layers from
            // a template. The new state starts at 0 and still gets this frame's time below.
            now = {static_cast<int>(layer.Find(t.to) - layer.states.data()), 0};
            break;
        }
        if (now.state < 0 || static_cast<size_t>(now.state) >= layer.states.size()) continue;
        const AnimatorStateData& s = layer.states[static_cast<size_t>(now.state)];
        // With 0.1 s, animator speed 2 and state speed 1 the state moves on 0.2 s. Negative speeds
        // run it back no further than 0.
        now.time = std::max(0.0, now.time + seconds * speed_ * s.speed);
        // A state that does not loop waits at its end; reaching it starts no transition by itself.
        if (!s.loop) now.time = std::min(now.time, static_cast<double>(s.length));
    }
}

void Animator::OnEnabled() {
    if (World* w = World::Current()) w->Service<AnimatorRuntime>().animators_.push_back(this);
}

// The runtime holds plain pointers, so an animator has to leave the list here before it goes away.
void Animator::OnDisabled() {
    if (World* w = World::Current()) std::erase(w->Service<AnimatorRuntime>().animators_, this);
}

void Animator::Read(const nlohmann::json& j) {
    Fields::Read(j, "speed", speed_);
    // Parameters come before layers because ReadLayer checks conditions against them. A list that
    // is given replaces the old one instead of adding to it.
    if (const auto* list = ListMember(j, "parameters")) {
        parameters.clear();
        for (size_t i = 0; i < list->size(); ++i)
            Within("\"parameters\"[" + std::to_string(i) + "]", [&] {
                const nlohmann::json& p = (*list)[i];
                if (!p.is_object()) throw std::runtime_error("expected an object");
                AnimatorParameter parameter;
                Fields::Read(p, "name", parameter.name);
                Fields::ReadEnum(p, "type", parameter.type,
                                 {{"Bool", AnimatorParameter::Type::Bool},
                                  {"Trigger", AnimatorParameter::Type::Trigger}});
                Fields::Read(p, "default", parameter.value);
                if (parameter.name.empty()) throw std::runtime_error("\"name\": a parameter needs a name");
                parameters.push_back(std::move(parameter));
            });
    }
    if (const auto* list = ListMember(j, "layers")) {
        layers.clear();
        for (size_t i = 0; i < list->size(); ++i)
            Within("\"layers\"[" + std::to_string(i) + "]", [&] {
                if (!(*list)[i].is_object()) throw std::runtime_error("expected an object");
                layers.push_back(ReadLayer((*list)[i], parameters));
            });
    } else if (j.contains("states")) {
        // The short form reads the behaviour's own object as the one layer. It is used only when
        // "layers" is absent.
        layers = {ReadLayer(j, parameters)};
        if (layers.front().name.empty()) layers.front().name = "Base Layer";
    }
    // Old indices may not fit the new states, so the next Sync starts each layer in its default
    // state.
    current_.clear();
}

void AnimatorRuntime::OnFrameUpdate() {
    World* w = World::Current();
    // While the game clock stands still no transition is taken either, and set triggers wait for
    // the next frame with time in it.
    if (!w || animators_.empty() || w->deltaTime() <= 0) return;
    // A copy is walked, so changes to the list cannot upset the loop. Destroyed animators give a
    // null handle, ones disabled meanwhile fail the search, and ones added wait for the next
    // frame.
    std::vector<Handle<Animator>> now(animators_.begin(), animators_.end());
    for (auto& h : now)
        if (Animator* a = h.get(); a && std::find(animators_.begin(), animators_.end(), a) != animators_.end())
            a->Advance(w->deltaTime());
}

}  // namespace Hostrun
