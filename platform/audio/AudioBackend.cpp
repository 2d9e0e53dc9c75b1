/*
 * Records what is asked of each voice and hands the request to the matching Do call, whose result
 * is stored as accepted. A refused request thus stays in the record too. clips_ ties a voice to
 * its clip's name from Start to Stop, so the entries in between carry the name without being given
 * the clip.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

namespace Hostrun {

std::string_view AudioEventName(AudioEvent e) {
    switch (e) {
        case AudioEvent::Play: return "play";
        case AudioEvent::PlayOneShot: return "one shot";
        case AudioEvent::Pause: return "pause";
        case AudioEvent::Resume: return "resume";
        case AudioEvent::Volume: return "volume";
        case AudioEvent::Stop: return "stop";
        case AudioEvent::End: return "end";
    }
    return "?";
}

// Returns the new entry for the caller to complete. A voice without a pair in clips_ leaves the
// clip name unset.
AudioRecord& AudioBackend::Note(double at, AudioEvent e, uint32_t voice) {
    AudioRecord& r = record_.emplace_back();
    r.time = at;
    r.event = e;
    r.voice = voice;
    auto it = std::find_if(clips_.begin(), clips_.end(), [voice](auto& p) { return p.first == voice; });
    if (it != clips_.end()) r.clip = it->second;
    return r;
}

void AudioBackend::Start(double at, uint32_t voice, const SoundAsset& clip, bool loop, float volume, bool oneShot) {
    // Has to come before Note, which looks the name up by voice.
    clips_.emplace_back(voice, clip.name());
    AudioRecord& r = Note(at, oneShot ? AudioEvent::PlayOneShot : AudioEvent::Play, voice);
    r.loop = loop;
    r.volume = volume;
    r.accepted = DoStart(voice, clip, loop, volume);
}

void AudioBackend::Pause(double at, uint32_t voice) { Note(at, AudioEvent::Pause, voice).accepted = DoPause(voice); }

void AudioBackend::Resume(double at, uint32_t voice) {
    Note(at, AudioEvent::Resume, voice).accepted = DoResume(voice);
}

void AudioBackend::SetVolume(double at, uint32_t voice, float volume) {
    AudioRecord& r = Note(at, AudioEvent::Volume, voice);
    r.volume = volume;
    r.accepted = DoVolume(voice, volume);
}

void AudioBackend::Stop(double at, uint32_t voice, bool ended) {
    Note(at, ended ? AudioEvent::End : AudioEvent::Stop, voice).accepted = DoStop(voice);
    // Erased after Note, so the stop or end entry still has its clip name.
    std::erase_if(clips_, [voice](auto& p) { return p.first == voice; });
}

}  // namespace Hostrun
