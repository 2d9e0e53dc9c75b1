#pragma once
// The world's audio output: where its audio sources play. It starts silent:
// a backend that plays nothing and keeps the same timing and record, so the
// game behaves the same without a sound card. OpenDevice switches to SDL2_mixer
// when an audio device opens (the game executable asks; tests choose).
//
// In step 1 of each frame (World.h) every playing source advances by the
// frame's real delta; clips that played to their end stop there.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/World.h"

namespace Hostrun {

class AudioSource;

class AudioOutput final : public WorldService {
public:
    AudioOutput();
    ~AudioOutput() override;

    // The current world's output.
    static AudioOutput& Current();

    // Tries SDL2_mixer; false (staying silent, with the reason logged as a
    // warning) when no device opens. Sources playing now go on silently.
    bool OpenDevice();
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const std::vector<AudioRecord>& record() const { return backend_->record(); }

    size_t playingSources() const { return sources_.size(); }

    void OnFrameStart() override;

private:
    friend class AudioSource;
    uint32_t NewVoice() { return ++lastVoice_; }
    double Now() const;
    void Playing(AudioSource* s);
    void Silent(AudioSource* s);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;  // with something playing or paused
    uint32_t lastVoice_ = 0;
};

}  // namespace Hostrun
