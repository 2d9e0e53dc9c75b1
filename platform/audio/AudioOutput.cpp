/*
 * Keeps the list of sources that have voices and moves them on each frame by the real time passed,
 * whatever backend is in use. A source joins through Playing when it starts a voice and leaves
 * through Silent when its last one ends. The pointers in sources_ are borrowed, not owned.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/log/EngineLog.h"

namespace Hostrun {

AudioOutput::AudioOutput() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioOutput::~AudioOutput() {
    // Sources outlive nothing here (scenits die first); drop what is left.
    for (AudioSource* s : sources_) s->output_ = nullptr;
}

AudioOutput& AudioOutput::Current() { return World::Current()->Service<AudioOutput>(); }

bool AudioOutput::OpenDevice() {
    std::string error;
    std::unique_ptr<AudioBackend> mixer = OpenMixerBackend(&error);
    if (!mixer) {
        EngineLog::Write(LogKind::Warning, "Audio: " + error + "; sound stays silent");
        return false;
    }
    UseBackend(std::move(mixer));
    return true;
}

void AudioOutput::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) backend_ = std::move(backend);
}

double AudioOutput::Now() const {
    World* w = World::Current();
    return w ? w->realTime() : 0;
}

void AudioOutput::Playing(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioOutput::Silent(AudioSource* s) { std::erase(sources_, s); }

void AudioOutput::OnFrameStart() {
    World* w = World::Current();
    if (!w || sources_.empty()) return;
    double dt = w->realDeltaTime();
    // Works on a copy, since Advance can end a source's last voice and so erase it from sources_
    // mid-loop; the find skips a pointer that left earlier in the pass.
    std::vector<AudioSource*> now = sources_;
    for (AudioSource* s : now)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end() && !s->Advance(dt)) Silent(s);
}

}  // namespace Hostrun
