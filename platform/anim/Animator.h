#pragma once
// Animators: per layer, a machine of named states (each a clip's timing: a
// length, whether it loops, a speed) that moves between them through
// transitions whose conditions read named parameters, booleans and
// triggers, on the game clock. As with clip animations, states move nothing
// here; which state plays and how far it is are real.
//
// Template fields:
//   {"type": "Animator", "speed": 1,
//    "parameters": [{"name": "Move", "type": "Bool", "default": false},
//                   {"name": "Hit", "type": "Trigger"}],
//    "layers": [{"name": "Base Layer", "default": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true}, ...],
//                "transitions": [{"from": "Any State", "to": "Move",
//                                 "conditions": [{"parameter": "Move", "is": true}]}]}]}
// A single layer may be given as "default", "states" and "transitions" at the
// top instead of "layers". A condition on a trigger has no "is"; "from"
// "Any State" (or none) leaves any state but the target itself.
//
// What a caller must know: parameters change at once; transitions are taken
// in the animation pass (scene/World.h), at most one per layer and frame, the
// first in the layer's order whose conditions hold, and the triggers it read
// are reset. Play jumps at once. In playback mode (StartPlayback) nothing
// advances or moves: the pose last played stays. A parameter name the
// animator does not have (or of the other kind) logs a warning, once per
// name. Main thread only.
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

namespace Hostrun {

struct AnimatorParameter {
    enum class Type { Bool, Trigger };
    std::string name;
    Type type = Type::Bool;
    bool value = false;  // a trigger: set
};

struct AnimatorCondition {
    std::string parameter;
    bool value = true;  // what a bool must be; a trigger must be set
};

struct AnimatorTransition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateData {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    const AnimatorStateData* Find(std::string_view state) const;
};

// What a layer plays.
struct AnimatorStateInfo {
    std::string name;  // empty on a layer without states
    float normalizedTime = 0;  // loops counted whole: 2.5 is half through the third
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // Jumps to the state at the normalised time (-inf: the beginning) on the
    // layer, or, with layer -1, on the first layer that has it; false
    // (logged) when none has.
    bool Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void StartPlayback() { playback_ = true; }
    void StopPlayback() { playback_ = false; }
    bool inPlayback() const { return playback_; }

    // Takes a transition per layer and advances the states by `seconds`
    // times the speeds (the animation pass calls it).
    void Advance(double seconds);

    void OnEnabled() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;

private:
    struct Current {
        int state = -1;   // in its layer's states
        double time = 0;  // seconds into the state, loops included
    };
    AnimatorParameter* Find(std::string_view name, AnimatorParameter::Type type) const;
    bool Holds(const AnimatorTransition& t, const Current& now, const AnimatorLayer& layer) const;
    // Layers added since the last look start in their default states.
    void Sync() const;
    mutable std::vector<Current> current_;  // per layer
    float speed_ = 1;
    bool playback_ = false;
    mutable std::set<std::string, std::less<>> warned_;
};

// Steps the enabled animators on the game clock.
class AnimatorRuntime final : public WorldService {
public:
    void OnFrameUpdate() override;

private:
    friend class Animator;
    std::vector<Animator*> animators_;
};

}  // namespace Hostrun
