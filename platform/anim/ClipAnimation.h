#pragma once
// Clip animations of the older kind: a behaviour that holds named clips with
// their lengths and plays one at a time on the game clock. As timing only:
// a clip moves nothing here (sampling curves is a backend's work, and there is
// none), but what plays, for how long and whether it still plays are real,
// which is what effects that end by themselves need.
//
// What a caller must know: a clip that does not loop stops playing once its
// length of game time has passed since Play; a looping one plays until Stop.
// With `playAutomatically`, enabling the behaviour plays its default clip,
// and disabling it stops. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace Hostrun {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
};

class ClipAnimation : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    bool playAutomatically = true;

    // The default clip, or null when it names none of the clips.
    const AnimationClip* clip() const { return GetClip(defaultClip_); }
    void SetClip(std::string_view name) { defaultClip_ = name; }
    const AnimationClip* GetClip(std::string_view name) const;

    // Starts the default clip, or the named one, from its beginning; false
    // when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop() { playing_.clear(); }
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    void OnEnabled() override;
    void OnDisabled() override;
    // Fields: "clips" ([{"name", "length", "loop"}]), "clip" (the default
    // clip's name), "playAutomatically".
    void Read(const nlohmann::json& fields) override;

private:
    std::string defaultClip_;
    std::string playing_;  // by name, so copies and edits of `clips` stay safe
    double startedAt_ = 0;
};

}  // namespace Hostrun
