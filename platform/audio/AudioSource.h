#pragma once
// Audio sources: a behaviour that plays a clip (looping or not) and one-shot
// clips over it, through the world's audio output.
//
// What a caller must know:
// - Time runs on the real clock (the time scale does not slow sound), times
//   the pitch; a clip that is not looping stops when its length has played.
//   The SDL2_mixer output cannot change how a clip sounds with the pitch:
//   there the pitch changes the timing only.
// - Play restarts the clip, except on a paused source, which it resumes.
// - A disabled source (or one on an inactive scenit) does not play; disabling
//   or destroying a playing source stops it. With `playOnEnable`, enabling it
//   again plays its clip from the start.
// Main thread only.
#include <cstdint>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class AudioOutput;

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    SoundAsset* clip() const { return clip_.get(); }
    // Stops the clip playing now; one-shots go on.
    void SetClip(SoundAsset* clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    // 0..1.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // A rate: 1 is as recorded; below 0 counts as 0.
    void SetPitch(float pitch);

    void Play();
    void Stop();
    void Pause();
    void Resume();
    // `clip` once more over whatever plays, at `volumeScale` of the volume.
    void PlayOneShot(SoundAsset* clip, float volumeScale = 1);

    // Plays the clip whenever the source is enabled (a switch turned back on).
    bool playOnEnable = false;

    // Some clip is sounding: false while paused or stopped.
    bool isPlaying() const { return !paused_ && !voices_.empty(); }
    bool paused() const { return paused_ && !voices_.empty(); }
    // Seconds into the clip (0 when it does not play).
    float time() const;

    void OnEnabled() override;
    void OnDisabled() override { Stop(); }
    void OnDestroyed() override { Stop(); }
    // Fields: "clip" (a built-in resource path), "loop", "volume", "pitch",
    // "playOnEnable".
    void Read(const nlohmann::json& fields) override;

private:
    friend class AudioOutput;
    struct Voice {
        uint32_t id = 0;
        Handle<SoundAsset> clip;
        double time = 0;
        float scale = 1;
        bool loop = false;
        bool oneShot = false;
    };
    // Advances by real seconds; answers whether anything still sounds.
    bool Advance(double seconds);
    void Start(SoundAsset* clip, bool loop, float scale, bool oneShot);
    void End(size_t index, bool ended);
    AudioOutput* Output();

    Handle<SoundAsset> clip_;
    bool loop_ = false;
    float volume_ = 1, pitch_ = 1;
    bool paused_ = false;
    std::vector<Voice> voices_;  // the clip's own voice first when it plays
    AudioOutput* output_ = nullptr;
};

}  // namespace Hostrun
