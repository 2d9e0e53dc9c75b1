#pragma once
// Clip animations of the older kind: a behaviour that holds named clips and
// plays one at a time on the game clock. A clip is timing: its length,
// whether it loops and its events; each clip has a state (time, speed), which
// playback advances by the game delta times its speed, and which can be
// sampled (its time set) without playing through. Poses are not kept: a clip
// moves nothing here, but what plays, where and for how long are real, which
// is what effects that end by themselves and timed calls need.
//
// Events: an event at a time on a clip calls the functions registered on the
// animation under its function name (AddFunction) when playback crosses that
// time: from before it to at or after it in one step, or, for an event at 0,
// when playback starts from the beginning (Play). Setting a state's time
// crosses nothing, and playback goes on from there past what lies there. An
// event whose function has nothing registered logs a warning.
//
// What a caller must know: a clip that does not loop stops playing when its
// time reaches its length (events there included); a looping one plays until
// Stop and raises its events every loop. Play starts a clip from its
// beginning at its state's speed (1 unless set). With `playAutomatically`,
// enabling the behaviour plays its default clip, and disabling it stops.
// Playback and events run in the frame's animation pass (scene/World.h).
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Signal.h"
#include "platform/scene/World.h"

namespace Hostrun {

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time

    // Kept in order of time, after events at the same time.
    void AddEvent(AnimationEvent e);
};

// Where a clip's playback stands.
struct AnimationState {
    double time = 0;  // seconds
    float speed = 1;  // 0 holds the pose
    bool enabled = false;  // playing
};

class ClipAnimation : public Behaviour {
public:
    using Function = std::function<void(const AnimationEvent&)>;

    std::vector<AnimationClip> clips;
    bool playAutomatically = true;

    // The default clip, or null when it names none of the clips.
    const AnimationClip* clip() const { return GetClip(defaultClip_); }
    void SetClip(std::string_view name) { defaultClip_ = name; }
    const AnimationClip* GetClip(std::string_view name) const;
    AnimationClip* GetClip(std::string_view name);

    // The state of a clip, or null when there is no such clip.
    AnimationState* GetState(std::string_view name);
    // A state's time as a fraction of its clip's length (0 for a clip of no
    // length), read and set.
    float NormalizedTime(std::string_view name) const;
    void SetNormalizedTime(std::string_view name, float normalizedTime);

    // Starts the default clip, or the named one, from its beginning and
    // stops the others; false when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stops every clip and sets its time back to 0.
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // What events naming `function` call, until removed by the token.
    ListenerToken AddFunction(std::string_view function, Function f);
    void RemoveFunction(std::string_view function, ListenerToken token);

    // Advances the playing clip by `seconds` of game time, raising the events
    // it crosses (the animation pass calls it).
    void Advance(double seconds);

    void OnEnabled() override;
    void OnDisabled() override;
    // Fields: "clips" ([{"name", "length", "loop", "events": [{"time",
    // "function", "string", "float", "int"}]}]), "clip" (the default clip's
    // name), "playAutomatically".
    void Read(const nlohmann::json& fields) override;

private:
    void Raise(const AnimationClip& clip, const AnimationEvent& e);
    std::string defaultClip_;
    std::string playing_;  // by name, so copies and edits of `clips` stay safe
    std::map<std::string, AnimationState, std::less<>> states_;
    bool fresh_ = false;   // nothing advanced since the playing clip started
    std::map<std::string, Signal<const AnimationEvent&>, std::less<>> functions_;
};

// Steps the enabled clip animations on the game clock.
class ClipAnimationRuntime final : public WorldService {
public:
    void OnFrameUpdate() override;

private:
    friend class ClipAnimation;
    std::vector<ClipAnimation*> animations_;
};

}  // namespace Hostrun
