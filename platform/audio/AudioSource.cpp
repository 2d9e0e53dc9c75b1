/*
 * Times the clips a source plays and tells the output's backend when a voice starts, changes or
 * ends. Play and PlayOneShot both go through Start, which adds a voice and registers the source;
 * Advance moves the voices on each frame, and End removes one, reports it and unregisters the
 * source after the last. At most one voice is the clip's own and it sits first in voices_, so the
 * checks of front().oneShot tell whether it exists.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/BuiltIns.h"
#include "platform/audio/AudioOutput.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

// voices_, paused_ and output_ keep their defaults, so a copy of a playing source starts silent
// and is not in the output's list.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      playOnEnable(other.playOnEnable),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

void AudioSource::OnEnabled() {
    if (playOnEnable && clip_) Play();
}

AudioSource::~AudioSource() {
    if (output_) output_->Silent(this);
}

AudioOutput* AudioSource::Output() {
    if (!output_)
        if (World* w = World::Current()) output_ = &w->Service<AudioOutput>();
    return output_;
}

void AudioSource::SetClip(SoundAsset* clip) {
    if (clip_.get() == clip) return;
    if (!voices_.empty() && !voices_.front().oneShot) End(0, false);
    clip_ = clip;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (!voices_.empty() && !voices_.front().oneShot) voices_.front().loop = loop;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (AudioOutput* out = output_)
        for (const Voice& v : voices_) out->backend().SetVolume(out->Now(), v.id, volume_ * v.scale);
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::max(pitch, 0.f); }

void AudioSource::Start(SoundAsset* clip, bool loop, float scale, bool oneShot) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        EngineLog::Write(LogKind::Warning, "Audio: \"" + name() + "\" cannot play while it is disabled");
        return;
    }
    AudioOutput* out = Output();
    if (!out) return;
    Voice v{out->NewVoice(), clip, 0, scale, loop, oneShot};
    out->backend().Start(out->Now(), v.id, *clip, loop, volume_ * scale, oneShot);
    // A voice added to a paused source is held at once, so it waits with the others until Resume.
    if (paused_) out->backend().Pause(out->Now(), v.id);
    if (oneShot)
        voices_.push_back(std::move(v));
    else
        voices_.insert(voices_.begin(), std::move(v));
    out->Playing(this);
}

void AudioSource::Play() {
    if (paused_) {
        Resume();
        // A source paused with only one-shots has no clip voice to resume, so Play goes on to
        // start one.
        if (!voices_.empty() && !voices_.front().oneShot) return;
    }
    if (!voices_.empty() && !voices_.front().oneShot) End(0, false);
    Start(clip_.get(), loop_, 1, false);
}

void AudioSource::PlayOneShot(SoundAsset* clip, float volumeScale) { Start(clip, false, volumeScale, true); }

void AudioSource::End(size_t index, bool ended) {
    Voice v = std::move(voices_[index]);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    if (output_) {
        output_->backend().Stop(output_->Now(), v.id, ended);
        if (voices_.empty()) {
            // Cleared with the last voice, or the next sound would start paused.
            paused_ = false;
            output_->Silent(this);
        }
    }
}

void AudioSource::Stop() {
    while (!voices_.empty()) End(voices_.size() - 1, false);
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || voices_.empty()) return;
    paused_ = true;
    for (const Voice& v : voices_) output_->backend().Pause(output_->Now(), v.id);
}

void AudioSource::Resume() {
    if (!paused_) return;
    paused_ = false;
    for (const Voice& v : voices_) output_->backend().Resume(output_->Now(), v.id);
}

float AudioSource::time() const {
    return !voices_.empty() && !voices_.front().oneShot ? static_cast<float>(voices_.front().time) : 0.f;
}

bool AudioSource::Advance(double seconds) {
    if (paused_) return !voices_.empty();
    // Counts down because End erases from voices_: the voices still to visit keep their indexes.
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        SoundAsset* clip = v.clip.get();
        double length = clip ? clip->length() : 0;
        v.time += seconds * pitch_;
        // The remainder keeps a loop in step: 0.75 s into a 1 s clip, a step of 0.5 s leads to
        // 0.25. A looping clip of length 0 ends here like any other, and a voice whose clip is
        // gone ends as stopped, not as played out.
        if (clip && v.loop && length > 0)
            v.time = std::fmod(v.time, length);
        else if (!clip || v.time >= length)
            End(i, clip != nullptr);
    }
    return !voices_.empty();
}

void AudioSource::Read(const nlohmann::json& fields) {
    if (auto it = fields.find("clip"); it != fields.end() && it->is_string()) {
        std::string error;
        clip_ = BuiltIns::Load<SoundAsset>(it->get<std::string>(), &error);
        if (!clip_)
            EngineLog::Write(LogKind::Error, "AudioSource: no clip \"" + it->get<std::string>() + "\" " + error);
    }
    loop_ = fields.value("loop", loop_);
    SetVolume(fields.value("volume", volume_));
    SetPitch(fields.value("pitch", pitch_));
    playOnEnable = fields.value("playOnEnable", playOnEnable);
}

}  // namespace Hostrun
