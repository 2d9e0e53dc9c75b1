/*
 * Plays named clips as pure timing and calls registered functions for the events that playback
 * crosses. Read fills clips from JSON, Play picks one by name and rewinds its entry in states_,
 * and ClipAnimationRuntime passes the frame's delta to Advance, which moves that entry's time and
 * hands crossed events to Raise. Clips, states and receivers are tied together by name and looked
 * up again after a handler has run, since a handler may change them.
 */
#include "platform/anim/ClipAnimation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/EngineLog.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

void AnimationClip::AddEvent(AnimationEvent e) {
    // Advance raises events in list order without sorting, so this insert is what keeps calls in
    // time order: 0.5 put into 0, 0.5, 1 lands just before 1.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& other) { return t < other.time; });
    events.insert(at, std::move(e));
}

const AnimationClip* ClipAnimation::GetClip(std::string_view name) const {
    // An empty playing_ means that nothing plays, so an empty name must find no clip, even one
    // that was read without a name. With duplicate names the first in the list wins.
    if (name.empty()) return nullptr;
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

AnimationClip* ClipAnimation::GetClip(std::string_view name) {
    return const_cast<AnimationClip*>(std::as_const(*this).GetClip(name));
}

AnimationState* ClipAnimation::GetState(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) return nullptr;
    auto it = states_.find(name);
    // A state is made on first request, at time 0 and speed 1. Map nodes don't move, so the
    // returned pointer stays good while other states are added.
    if (it == states_.end()) it = states_.emplace(c->name, AnimationState{}).first;
    return &it->second;
}

float ClipAnimation::NormalizedTime(std::string_view name) const {
    const AnimationClip* c = GetClip(name);
    auto it = states_.find(name);
    if (!c || it == states_.end() || c->length <= 0) return 0;
    return static_cast<float>(it->second.time / c->length);
}

void ClipAnimation::SetNormalizedTime(std::string_view name, float normalizedTime) {
    AnimationState* s = GetState(name);
    if (!s) return;
    s->time = static_cast<double>(normalizedTime) * GetClip(name)->length;
    if (playing_ == name) fresh_ = false;  // playback goes on from here, past what lies here
}

bool ClipAnimation::Play() { return Play(defaultClip_); }

bool ClipAnimation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) return false;
    // The name is known to be good by now; an unknown one has left the current clip playing. Speed
    // is kept.
    for (auto& [other, s] : states_) s.enabled = false;
    playing_ = GetClip(name)->name;
    state->enabled = true;
    state->time = 0;
    // Lets the next forward step include its own start, which is how an event at 0 gets raised.
    fresh_ = true;
    return true;
}

void ClipAnimation::Stop() {
    for (auto& [name, s] : states_) {
        s.enabled = false;
        s.time = 0;
    }
    playing_.clear();
}

bool ClipAnimation::isPlaying() const {
    auto it = states_.find(playing_);
    // playing_ keeps the name of a clip that ran to its end, so the enabled flag has to tell the
    // difference.
    return GetClip(playing_) && it != states_.end() && it->second.enabled;
}

bool ClipAnimation::IsPlaying(std::string_view name) const { return playing_ == name && isPlaying(); }

ListenerToken ClipAnimation::AddFunction(std::string_view function, Function f) {
    auto it = functions_.find(function);
    if (it == functions_.end()) it = functions_.emplace(std::string(function), Signal<const AnimationEvent&>{}).first;
    return it->second.Add(std::move(f));
}

void ClipAnimation::RemoveFunction(std::string_view function, ListenerToken token) {
    if (auto it = functions_.find(function); it != functions_.end()) it->second.Remove(token);
}

void ClipAnimation::Raise(const AnimationClip& clip, const AnimationEvent& e) {
    auto it = functions_.find(e.functionName);
    if (it == functions_.end() || it->second.empty()) {
        EngineLog::Write(LogKind::Warning, "AnimationEvent \"" + e.functionName + "\" on clip \"" + clip.name +
                                               "\" of \"" + scenit()->name() + "\" has no receiver");
        return;
    }
    it->second(e);
}

void ClipAnimation::Advance(double seconds) {
    const AnimationClip* clip = GetClip(playing_);
    AnimationState* state = clip ? GetState(playing_) : nullptr;
    if (!state || !state->enabled) return;
    const double delta = seconds * state->speed;
    if (delta < 0) state->time = std::max(0.0, state->time + delta);  // backwards: no events
    if (delta <= 0) return;
    // Cleared only by a step that moves forward: a clip held at speed 0 after Play still owes its
    // event at 0.
    const bool fresh = std::exchange(fresh_, false);
    const std::string name = clip->name;
    const double length = clip->length;
    const bool loop = clip->loop;
    // A handler may stop, replace or destroy what plays: then this step ends.
    Handle<ClipAnimation> alive(this);
    // alive comes first, since the other tests read members of an object that may be gone.
    auto still = [&] { return alive && playing_ == name && GetClip(name) && GetState(name)->enabled; };
    const double to = state->time + delta;
    double from = state->time, loopStart = 0;
    bool fromIncluded = fresh;
    // For a 1 s loop at 0 stepped by 2500.5 s, loopStart becomes floor(1500.5) = 1500, and events
    // are raised from there on.
    if (loop && length > 0 && delta > 1000 * length) {
        // Whole loops beyond a thousand in one step pass without their events.
        loopStart = std::floor((to - 1000 * length) / length) * length;
        from = loopStart;
        fromIncluded = true;
    }
    while (true) {
        const double loopEnd = loopStart + length;
        // A copy, as a handler may call AddEvent or replace clips while this list is walked.
        const std::vector<AnimationEvent> events = GetClip(name)->events;
        for (const AnimationEvent& e : events) {
            const double at = loopStart + e.time;
            // The range is open at from, so an event on the exact end of one step isn't raised
            // again by the next. Take a 1 s loop at 0.9 stepped by 0.2: the first pass raises
            // events up to 1.0, the second those from 1.0 to 1.1, and the time ends at 0.1. An
            // event later than the clip's length is not reached.
            if ((at > from || (fromIncluded && at >= from)) && at <= std::min(to, loopEnd)) {
                Raise(*GetClip(name), e);
                if (!still()) return;
            }
        }
        state = GetState(name);
        if (to < loopEnd) {
            state->time = to - loopStart;
            return;
        }
        // A looping clip of no length has to end here as well, or loopStart would not move and the
        // loop would run forever.
        if (!loop || length <= 0) {
            state->time = length;
            state->enabled = false;
            return;
        }
        loopStart = loopEnd;
        from = loopStart;
        fromIncluded = true;
    }
}

void ClipAnimation::OnEnabled() {
    if (World* w = World::Current()) w->Service<ClipAnimationRuntime>().animations_.push_back(this);
    if (playAutomatically) Play();
}

void ClipAnimation::OnDisabled() {
    if (World* w = World::Current()) std::erase(w->Service<ClipAnimationRuntime>().animations_, this);
    Stop();
}

void ClipAnimation::Read(const nlohmann::json& j) {
    Fields::Read(j, "playAutomatically", playAutomatically);
    Fields::Read(j, "clip", defaultClip_);
    auto it = j.find("clips");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"clips\": expected a list of clips");
    clips.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& c = (*it)[i];
        const std::string where = "\"clips\"[" + std::to_string(i) + "]";
        if (!c.is_object()) throw std::runtime_error(where + ": expected an object");
        AnimationClip clip;
        // Each level puts its place in front of the message and throws on, giving for example
        // "clips"[1]: "events"[0]: and then the reason.
        try {
            Fields::Read(c, "name", clip.name);
            Fields::Read(c, "length", clip.length);
            Fields::Read(c, "loop", clip.loop);
            if (auto events = c.find("events"); events != c.end()) {
                if (!events->is_array()) throw std::runtime_error("\"events\": expected a list of events");
                for (size_t k = 0; k < events->size(); ++k) {
                    const nlohmann::json& e = (*events)[k];
                    const std::string at = "\"events\"[" + std::to_string(k) + "]";
                    if (!e.is_object()) throw std::runtime_error(at + ": expected an object");
                    AnimationEvent event;
                    try {
                        Fields::Read(e, "time", event.time);
                        Fields::Read(e, "function", event.functionName);
                        Fields::Read(e, "string", event.stringParameter);
                        Fields::Read(e, "float", event.floatParameter);
                        Fields::Read(e, "int", event.intParameter);
                    } catch (const std::exception& ex) {
                        throw std::runtime_error(at + ": " + ex.what());
                    }
                    clip.AddEvent(std::move(event));
                }
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
        clips.push_back(std::move(clip));
    }
}

void ClipAnimationRuntime::OnFrameUpdate() {
    World* w = World::Current();
    if (!w || animations_.empty() || w->deltaTime() <= 0) return;
    // Handlers may enable, disable or destroy animations during the pass, so it walks a copy: a
    // destroyed one gives a null handle, a disabled one is no longer in animations_, and one
    // enabled now waits for the next frame.
    std::vector<Handle<ClipAnimation>> now(animations_.begin(), animations_.end());
    for (auto& h : now)
        if (ClipAnimation* a = h.get(); a && std::find(animations_.begin(), animations_.end(), a) != animations_.end())
            a->Advance(w->deltaTime());
}

}  // namespace Hostrun
