#pragma once
// Where sound goes: a backend plays voices (one clip each) as the audio
// output tells it, and keeps a record of every call, which tests read. The
// output keeps all timing itself, on the real clock, so a backend only
// renders: the silent backend renders nothing and records the same.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"

namespace Hostrun {

enum class AudioEvent { Play, PlayOneShot, Pause, Resume, Volume, Stop, End };

struct AudioRecord {
    double time = 0;  // real time of the world
    AudioEvent event = AudioEvent::Play;
    uint32_t voice = 0;
    std::string clip;
    bool loop = false;
    float volume = 1;
    // The backend carried it out (a device may refuse a clip it cannot take).
    bool accepted = true;
    friend bool operator==(const AudioRecord&, const AudioRecord&) = default;
};

std::string_view AudioEventName(AudioEvent e);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    void Start(double at, uint32_t voice, const SoundAsset& clip, bool loop, float volume, bool oneShot);
    void Pause(double at, uint32_t voice);
    void Resume(double at, uint32_t voice);
    void SetVolume(double at, uint32_t voice, float volume);
    // `ended`: the clip played to its end, rather than being stopped.
    void Stop(double at, uint32_t voice, bool ended);

    const std::vector<AudioRecord>& record() const { return record_; }
    void ClearRecord() { record_.clear(); }

protected:
    virtual bool DoStart(uint32_t voice, const SoundAsset& clip, bool loop, float volume) = 0;
    virtual bool DoPause(uint32_t voice) = 0;
    virtual bool DoResume(uint32_t voice) = 0;
    virtual bool DoVolume(uint32_t voice, float volume) = 0;
    virtual bool DoStop(uint32_t voice) = 0;

private:
    AudioRecord& Note(double at, AudioEvent e, uint32_t voice);
    std::vector<AudioRecord> record_;
    std::vector<std::pair<uint32_t, std::string>> clips_;  // voice -> clip name, while it sounds
};

// No device: plays nothing, keeps the record.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }

protected:
    bool DoStart(uint32_t, const SoundAsset&, bool, float) override { return true; }
    bool DoPause(uint32_t) override { return true; }
    bool DoResume(uint32_t) override { return true; }
    bool DoVolume(uint32_t, float) override { return true; }
    bool DoStop(uint32_t) override { return true; }
};

// Whether there is an audio device to try: an audio driver named in
// $SDL_AUDIODRIVER (tests use "dummy"), a sound server ($PULSE_SERVER, or a
// PulseAudio or PipeWire socket in $XDG_RUNTIME_DIR or the system's), or a
// playback device of the kernel's (/dev/snd/pcmC*D*p). `root` stands before
// the system's paths (tests). Without one, opening would only have the audio
// libraries write to standard error that there is none.
bool AudioDeviceAvailable(const std::string& root = "");

// SDL2_mixer on the first audio device SDL opens; null with the reason when
// none opens, or at once, opening nothing, when AudioDeviceAvailable says
// there is none. SDL_AUDIODRIVER=dummy gives a device without a sound card.
std::unique_ptr<AudioBackend> OpenMixerBackend(std::string* error = nullptr);

}  // namespace Hostrun
