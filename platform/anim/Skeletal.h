#pragma once
// 2D skeletal animation, as timing: a skeleton's data file names its
// animations with their lengths and timed events; an animator plays one
// animation per track on the game clock and raises complete and event
// callbacks. Bones and drawing belong to the renderer, which is not here.
//
// Data file (JSON, a built-in resource the template names):
//   {"animations": {"idle": {"duration": 1.2,
//                            "events": [{"name": "step", "time": 0.4}]}}}
//
// What a caller must know:
// - SetAnimation replaces what plays on the track and answers the new entry;
//   an entry lives until it is replaced or its track cleared, so keep a
//   Handle<SkeletalEntry> past the call.
// - Complete fires at the animation's end, and at each loop's end for a
//   looping one; a finished entry that does not loop stays current, on its
//   last frame. Callbacks run in the frame's animation pass (World.h).
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace Hostrun {

struct SkeletalEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletalAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletalEvent> events;  // by time
};

class SkeletalData {
public:
    // Null with the reason (naming the file, the animation and the field).
    static std::shared_ptr<const SkeletalData> Parse(std::string_view json, std::string_view file, std::string* error);
    // The built-in resource at `path`, read once per world.
    static std::shared_ptr<const SkeletalData> Load(const std::string& path, std::string* error = nullptr);
    const SkeletalAnimation* Find(std::string_view name) const;
    const std::vector<SkeletalAnimation>& animations() const { return animations_; }

private:
    std::vector<SkeletalAnimation> animations_;
};

class SkeletalAnimator;

// One animation set on a track.
class SkeletalEntry final : public Object {
public:
    using Listener = Delegate<void(SkeletalEntry&)>;
    using EventListener = Delegate<void(SkeletalEntry&, const SkeletalEvent&)>;

    const std::string& animationName() const { return animation_->name; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    int trackIndex() const { return track_; }
    // Seconds since it was set (loops included).
    float trackTime() const { return static_cast<float>(time_); }
    float duration() const { return animation_->duration; }
    bool finished() const { return !loop_ && time_ >= animation_->duration; }

    MulticastDelegate<SkeletalEntry&> onComplete;
    MulticastDelegate<SkeletalEntry&, const SkeletalEvent&> onEvent;

private:
    friend class SkeletalAnimator;
    SkeletalEntry(const SkeletalAnimation* a, int track, bool loop) : animation_(a), track_(track), loop_(loop) {}
    const SkeletalAnimation* animation_;
    int track_;
    bool loop_;
    double time_ = 0;
};

// The animated skeleton on a scenit (a battle model or a UI graphic).
class SkeletalAnimator : public Behaviour {
public:
    SkeletalAnimator() = default;
    SkeletalAnimator(const SkeletalAnimator& other);
    ~SkeletalAnimator() override;

    // Reads the data file; false (logged) when it does not load.
    bool SetData(const std::string& path);
    void SetData(std::shared_ptr<const SkeletalData> data) { data_ = std::move(data); }
    const SkeletalData* data() const { return data_.get(); }

    // Null (logged) for an animation the data does not have.
    SkeletalEntry* SetAnimation(int track, std::string_view name, bool loop);
    SkeletalEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    // The length of an animation of the data, or -1.
    float AnimationLength(std::string_view name) const;

    // Every entry's callbacks, after the entry's own.
    MulticastDelegate<SkeletalEntry&> onComplete;
    MulticastDelegate<SkeletalEntry&, const SkeletalEvent&> onEvent;
    float timeScale = 1;

    // Tint, for fades of the skeleton as a whole.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstRun() override;
    // Fields: "data" (the data file's resource path), and optionally
    // "animation" with "loop" to start on track 0.
    void Read(const nlohmann::json& fields) override;

    // Advances every track by `seconds` of animation time.
    void Advance(double seconds);

private:
    void Forget(std::unique_ptr<SkeletalEntry> entry);
    std::shared_ptr<const SkeletalData> data_;
    std::vector<std::unique_ptr<SkeletalEntry>> tracks_;
    std::vector<std::unique_ptr<SkeletalEntry>> replaced_;  // freed after the step that replaced them
    std::string startAnimation_;
    bool startLoop_ = true;
    Color color_{1, 1, 1, 1};
    bool stepping_ = false;
};

// Steps the enabled animators on the game clock.
class SkeletalRuntime final : public WorldService {
public:
    void OnFrameUpdate() override;

private:
    friend class SkeletalAnimator;
    std::vector<SkeletalAnimator*> animators_;
};

}  // namespace Hostrun
