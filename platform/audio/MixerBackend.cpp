// The SDL2_mixer backend. Each voice has a mixer channel of its own for as
// long as it sounds; clips become mixer chunks in the device's format the
// first time they play and stay cached while the clip lives.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/Object.h"

namespace Hostrun {

namespace {

// A channel is either in free_ or held by one entry of voices_: DoStart takes it, and DoStop, or a
// failed start, gives it back. A clip that runs out in the mixer keeps its channel until DoStop,
// so no other voice can get it meanwhile.
class MixerBackend final : public AudioBackend {
public:
    MixerBackend(int frequency, Uint16 format, int channels)
        : frequency_(frequency), format_(format), channels_(channels) {
        // Pushed from the highest down, so that channel 0 is at the back and is taken first.
        for (int c = Mix_AllocateChannels(-1); c-- > 0;) free_.push_back(c);
    }
    ~MixerBackend() override {
        // Order matters: channels stop before their chunks are freed, the device closes next, and
        // the pcm buffers go last, with the members. The last call undoes the SDL_InitSubSystem in
        // OpenMixerBackend.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string_view name() const override { return "SDL2_mixer"; }

protected:
    bool DoStart(uint32_t voice, const SoundAsset& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return false;
        int channel = TakeChannel();
        // Set before the play call, as a reused channel still has the volume of its last voice.
        Mix_Volume(channel, ToMixer(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            EngineLog::Write(LogKind::Error, std::string("Audio: the mixer refused a clip: ") + Mix_GetError());
            free_.push_back(channel);
            return false;
        }
        voices_[voice] = {channel, Handle<const SoundAsset>(&clip)};
        return true;
    }
    bool DoPause(uint32_t voice) override { return With(voice, [](int c) { Mix_Pause(c); }); }
    bool DoResume(uint32_t voice) override { return With(voice, [](int c) { Mix_Resume(c); }); }
    bool DoVolume(uint32_t voice, float v) override { return With(voice, [v](int c) { Mix_Volume(c, ToMixer(v)); }); }
    bool DoStop(uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        Mix_HaltChannel(it->second.channel);
        free_.push_back(it->second.channel);
        voices_.erase(it);
        return true;
    }

private:
    struct Chunk {
        Handle<const SoundAsset> clip;
        std::vector<Uint8> pcm;  // owned here; the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1;
        Handle<const SoundAsset> clip;
    };

    // The added 0.5 rounds to the nearest step: with MIX_MAX_VOLUME at 128, 0.3 gives 38.4 and so
    // 38.
    static int ToMixer(float volume) { return static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

    template <class F>
    bool With(uint32_t voice, F&& f) {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        f(it->second.channel);
        return true;
    }

    int TakeChannel() {
        if (free_.empty()) {
            // Passing -1 only asks for the count. The channels then double when all are taken:
            // from 8 to 16, pushing 15 down to 8, so 8 is next.
            int had = Mix_AllocateChannels(-1);
            int now = Mix_AllocateChannels(std::max(8, had * 2));
            for (int c = now - 1; c >= had; --c) free_.push_back(c);
        }
        int c = free_.back();
        free_.pop_back();
        return c;
    }

    Mix_Chunk* ChunkOf(const SoundAsset& clip) {
        // Entries of dead clips that no voice holds go before the lookup, because the key is an
        // address and a later clip can get the same one.
        ForgetDeadClips();
        auto it = chunks_.find(&clip);
        if (it != chunks_.end()) return it->second.chunk;
        std::vector<int16_t> samples;
        std::string error;
        if (!clip.ReadSamples(samples, &error)) {
            EngineLog::Write(LogKind::Error, "Audio: \"" + clip.name() + "\": " + error);
            return nullptr;
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format_,
                              static_cast<Uint8>(channels_), frequency_) < 0) {
            EngineLog::Write(LogKind::Error, std::string("Audio: cannot convert \"") + clip.name() + "\": " +
                                                 SDL_GetError());
            return nullptr;
        }
        Chunk c;
        c.clip = &clip;
        const int bytes = static_cast<int>(samples.size() * sizeof(int16_t));
        // SDL converts in place, so the buffer needs room for the largest stage, len_mult times
        // the input: 16-bit mono at 22050 Hz to stereo at 44100 Hz grows fourfold.
        c.pcm.resize(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(c.pcm.data(), samples.data(), static_cast<size_t>(bytes));
        cvt.buf = c.pcm.data();
        cvt.len = bytes;
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            EngineLog::Write(LogKind::Error, std::string("Audio: cannot convert \"") + clip.name() + "\": " +
                                                 SDL_GetError());
            return nullptr;
        }
        // Cut to the bytes really written; this comes before Mix_QuickLoad_RAW, since a later
        // resize could move the data the chunk points at.
        c.pcm.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : bytes));
        if (c.pcm.empty()) c.pcm.resize(4, 0);  // the mixer wants at least one frame
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
        if (!c.chunk) return nullptr;
        // Moving a vector keeps its buffer where it is, so c.chunk still points at valid samples
        // inside the map.
        return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
    }

    // A chunk stays while its clip lives or a voice still plays it.
    void ForgetDeadClips() {
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            bool used = false;
            for (auto& [id, v] : voices_) used |= v.clip == it->second.clip;
            if (!it->second.clip && !used) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int frequency_;
    Uint16 format_;
    int channels_;
    std::map<const SoundAsset*, Chunk> chunks_;
    std::map<uint32_t, Voice> voices_;
    std::vector<int> free_;
};

}  // namespace

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as absent.
    return std::filesystem::exists(path, ec);
}

}  // namespace

bool AudioDeviceAvailable(const std::string& root) {
    if (Set("SDL_AUDIODRIVER") || Set("PULSE_SERVER")) return true;
    if (Set("XDG_RUNTIME_DIR")) {
        // Taken as it stands, without `root`, because the variable can itself be pointed at a test
        // folder.
        const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
        if (Exists(runtime + "/pulse/native") || Exists(runtime + "/pipewire-0")) return true;
    }
    for (const char* socket : {"/run/pulse/native", "/var/run/pulse/native"})
        if (Exists(root + socket)) return true;
    std::error_code ec;
    // A missing folder sets ec and the loop never runs. pcmC1D3p matches as playback; pcmC0D0c is
    // capture and does not.
    for (std::filesystem::directory_iterator it(root + "/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}

std::unique_ptr<AudioBackend> OpenMixerBackend(std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AudioBackend> {
        if (error) *error = why;
        return nullptr;
    };
    if (!AudioDeviceAvailable()) return fail("no audio device: no sound card and no sound server");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return fail(std::string("no audio: ") + SDL_GetError());
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        // The reason is copied before SDL_QuitSubSystem, which could change the stored error.
        std::string why = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(why);
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for; ChunkOf converts clips to the format read
    // here.
    Mix_QuerySpec(&frequency, &format, &channels);
    // Comes before the constructor, which fills free_ from the current channel count.
    Mix_AllocateChannels(8);
    return std::make_unique<MixerBackend>(frequency, format, channels);
}

}  // namespace Hostrun
