/*
 * Checks clip decoding, the timing of sources on the world's clock, and the two backends. The
 * timing tests drive a World by fixed steps and compare the output's record, as pairs of event and
 * real time, so no sound hardware is needed. PlayScript runs one sequence in a fresh world on
 * either backend, and the two records must be equal. The device search runs on a temporary folder
 * in place of the system's paths, with ScopedEnv setting the variables it reads.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <sstream>
#include <vector>

#include "platform/assets/AssetDecode.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Hostrun;
using Hostrun::Testing::MakeWav;

namespace {

// An Ogg Vorbis file of a quiet tone, written by libsndfile.
std::string MakeOgg(int frequency, int frames) {
    Testing::TempFolder folder;
    std::string path = folder.path() + "/tone.ogg";
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // An empty result stands for failure; the decode test asserts that the bytes are not empty
    // before it uses them.
    if (!f) return {};
    std::vector<float> tone(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) tone[static_cast<size_t>(i)] = 0.1f * std::sin(i * 0.05f);
    sf_writef_float(f, tone.data(), frames);
    // Closing writes out what the encoder still holds, so it comes before the file is read back.
    sf_close(f);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The length comes out of the frame count: at the default 1000 Hz, 3 s are 3000 frames.
// Assets::Adopt takes over the clip, so tests keep a bare pointer.
SoundAsset* Clip(const std::string& name, double seconds, int frequency = 1000) {
    auto clip = SoundAsset::DecodeWav(MakeWav(1, frequency, static_cast<uint32_t>(seconds * frequency)));
    clip->SetName(name);
    return static_cast<SoundAsset*>(Assets::Adopt(std::move(clip)));
}

TEST(SoundClip, LengthIsTheSampleCountOverTheRateAndTheSamplesDecode) {
    // Lengths are the frames over the rate: 4000 / 8000 is 0.5 s, and 66150 / 44100 is 1.5 s for
    // stereo too, since a frame counts once whatever the channels.
    const struct {
        const char* what;
        std::string bytes;
        int channels;
        double seconds;
    } cases[] = {
        {"mono WAV", MakeWav(1, 8000, 4000), 1, 0.5},
        {"stereo WAV", MakeWav(2, 44100, 66150), 2, 1.5},
        {"Ogg Vorbis", MakeOgg(8000, 12000), 1, 1.5},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        std::string error;
        auto clip = SoundAsset::Decode(c.bytes, &error);
        ASSERT_NE(clip, nullptr) << c.what << ": " << error;
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<float>(clip->samples()) / clip->frequency()) << c.what;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6) << c.what;
        std::vector<int16_t> samples;
        ASSERT_TRUE(clip->ReadSamples(samples, &error)) << c.what << ": " << error;
        EXPECT_EQ(samples.size(), static_cast<size_t>(clip->samples() * c.channels)) << c.what;
    }
    std::string error;
    auto ogg = detail::DecodeAsset("Sound/tone.ogg", MakeOgg(8000, 800), &error);
    ASSERT_NE(dynamic_cast<SoundAsset*>(ogg.get()), nullptr) << error;
    EXPECT_EQ(ogg->name(), "tone");
    // Begins with the Ogg signature but holds no stream, so the decoder itself has to refuse it
    // with null.
    EXPECT_EQ(SoundAsset::DecodeOgg("OggS not really", &error), nullptr);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = Scenit::Create("speaker");
        source = host->AddBehaviour<AudioSource>();
    }
    void Run(double seconds, double step = 0.25) {
        // The small margin keeps a rounding error in t from adding a step; Run(1.75) makes seven
        // steps of 0.25.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
    std::vector<std::pair<AudioEvent, double>> Events() const {
        std::vector<std::pair<AudioEvent, double>> out;
        for (const auto& r : AudioOutput::Current().record()) out.emplace_back(r.event, r.time);
        return out;
    }

    World world;
    Scenit* host = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PausedAtOneSecondOfThreeAndResumedItEndsTwoSecondsLaterOnTheRealClock) {
    world.SetTimeScale(0);  // sound keeps real time
    source->SetClip(Clip("three", 3));
    source->Play();
    Run(1);
    EXPECT_FLOAT_EQ(source->time(), 1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Run(5);
    EXPECT_FLOAT_EQ(source->time(), 1);
    source->Resume();
    // 1 s + 1.75 s = 2.75 s, still short of 3; the next step of 0.25 reaches the length and ends
    // the voice at world time 6 + 2 = 8.
    Run(1.75);
    EXPECT_TRUE(source->isPlaying());
    Run(0.25);
    EXPECT_FALSE(source->isPlaying());
    using E = AudioEvent;
    EXPECT_EQ(Events(), (std::vector<std::pair<E, double>>{{E::Play, 0}, {E::Pause, 1}, {E::Resume, 6}, {E::End, 8}}));
}

TEST_F(AudioTest, TimingFollowsLoopPitchAndOneShots) {
    using E = AudioEvent;
    SoundAsset* one = Clip("one", 1);
    source->SetClip(one);
    source->SetLoop(true);
    source->Play();
    // 42 steps of 0.25 go round the 1 s clip ten times and leave 0.5 s.
    Run(10.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->Stop();

    // The first half's events are dropped; the world's clock goes on, so the next ones start at
    // 10.5.
    AudioOutput::Current().backend().ClearRecord();
    source->SetLoop(false);
    source->SetPitch(2);
    source->Play();  // 1 s of clip at twice the rate
    source->PlayOneShot(one);
    // Both voices move 0.5 s times pitch 2, so each reaches 1 s and ends at 11.
    Run(0.5);
    EXPECT_FALSE(source->isPlaying());
    source->SetPitch(1);
    source->PlayOneShot(one);
    Run(0.5);
    // Started at 11.5, half a second after the first, so at pitch 1 they end at 12 and 12.5.
    source->PlayOneShot(one, 0.5f);  // over the first
    Run(0.5);
    EXPECT_TRUE(source->isPlaying());
    Run(0.5);
    EXPECT_FALSE(source->isPlaying());
    std::vector<std::pair<E, double>> expected = {{E::Play, 10.5}, {E::PlayOneShot, 10.5}, {E::End, 11},
                                                  {E::End, 11},    {E::PlayOneShot, 11},   {E::PlayOneShot, 11.5},
                                                  {E::End, 12},    {E::End, 12.5}};
    EXPECT_EQ(Events(), expected);
}

TEST_F(AudioTest, DisabledSourcesAreSilentAndDisablingOrDestroyingStops) {
    Testing::LogCapture warnings(LogKind::Warning);
    source->SetClip(Clip("c", 2));
    source->SetEnabled(false);
    // Start refuses before it reaches the backend, so this call leaves a warning and no record.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(warnings.Contains("disabled"));
    source->SetEnabled(true);
    source->Play();
    world.Step(0.5);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    source->Play();
    Scenit::DestroyImmediate(host);
    EXPECT_EQ(AudioOutput::Current().playingSources(), 0u);
    using E = AudioEvent;
    EXPECT_EQ(Events(), (std::vector<std::pair<E, double>>{{E::Play, 0}, {E::Stop, 0.5}, {E::Play, 0.5}, {E::Stop, 0.5}}));
}

TEST_F(AudioTest, ASourceThatPlaysOnEnableStartsItsClipOverWhenSwitchedBackOn) {
    using E = AudioEvent;
    // Setting this field or a clip starts nothing by itself, so the first play has to be asked
    // for.
    source->playOnEnable = true;
    source->SetClip(Clip("loop", 2));
    source->SetLoop(true);
    source->Play();
    world.Step(0.5);
    source->SetEnabled(false);
    world.Step(0.5);
    // OnEnabled calls Play, and disabling had dropped the voice, so the clip starts from 0 as a
    // new voice.
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_EQ(Events(), (std::vector<std::pair<E, double>>{{E::Play, 0}, {E::Stop, 0.5}, {E::Play, 1}}));
}

// One script of plays, pauses and volumes; its record.
std::vector<AudioRecord> PlayScript(bool mixer) {
    World world;
    // An empty record tells the caller that no device opened.
    if (mixer && !AudioOutput::Current().OpenDevice()) return {};
    SoundAsset* music = Clip("music", 2, 8000);
    SoundAsset* shot = Clip("shot", 0.5, 22050);
    auto* a = Scenit::Create("a")->AddBehaviour<AudioSource>();
    auto* b = Scenit::Create("b")->AddBehaviour<AudioSource>();
    a->SetClip(music);
    a->SetLoop(true);
    a->Play();
    b->PlayOneShot(shot);
    world.Step(0.25);
    b->PlayOneShot(shot, 0.5f);
    a->SetVolume(0.5f);
    for (int i = 0; i < 4; ++i) world.Step(0.25);
    a->Pause();
    world.Step(0.25);
    a->Play();  // resumes
    b->SetClip(music);
    b->Play();
    // b's clip started at 1.5 and ends at 3.5 within these steps; a still loops until it is
    // stopped at 4.5.
    for (int i = 0; i < 12; ++i) world.Step(0.25);
    a->Stop();
    return AudioOutput::Current().record();
}

// Sets (or, with null, unsets) environment variables for one scope.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (auto [name, value] : values) {
            const char* old = std::getenv(name);
            // Copied, since setenv may invalidate the pointer from getenv; nullopt marks a
            // variable that was not set, so it is unset again at the end.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AudioBackends, ADeviceIsTriedOnlyWhereOneMayBe) {
    Testing::TempFolder root;
    const std::string runtime = root.path() + "/runtime";
    struct Row {
        const char* what;
        std::vector<std::string> files;  // under root
        const char* driver;
        const char* server;
        bool available;
    };
    // A null driver or server unsets that variable, so settings of the machine running the tests
    // cannot decide a row.
    const Row rows[] = {
        {"nothing at all", {}, nullptr, nullptr, false},
        {"a sound card's capture and control only", {"dev/snd/pcmC0D0c", "dev/snd/controlC0"}, nullptr, nullptr,
         false},
        {"a sound card that plays", {"dev/snd/pcmC0D0c", "dev/snd/pcmC1D3p"}, nullptr, nullptr, true},
        {"the user's PulseAudio", {"runtime/pulse/native"}, nullptr, nullptr, true},
        {"the user's PipeWire", {"runtime/pipewire-0"}, nullptr, nullptr, true},
        {"the system's PulseAudio", {"run/pulse/native"}, nullptr, nullptr, true},
        {"a driver asked for", {}, "dummy", nullptr, true},
        {"a server named", {}, nullptr, "tcp:10.0.0.1", true},
    };
    for (const Row& r : rows) {
        std::filesystem::remove_all(root.path());
        std::filesystem::create_directories(runtime);
        for (const std::string& f : r.files) {
            std::filesystem::create_directories(std::filesystem::path(root.path() + "/" + f).parent_path());
            // An empty plain file is enough, because the search only looks at whether the path
            // exists or what it is called.
            std::ofstream(root.path() + "/" + f);
        }
        ScopedEnv env{{"SDL_AUDIODRIVER", r.driver}, {"PULSE_SERVER", r.server}, {"XDG_RUNTIME_DIR", runtime.c_str()}};
        EXPECT_EQ(AudioDeviceAvailable(root.path()), r.available) << r.what;
    }
}

TEST(AudioBackends, TheSilentAndTheMixerBackendKeepTheSameRecord) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<AudioRecord> silent = PlayScript(false);
    std::vector<AudioRecord> mixer = PlayScript(true);
    ASSERT_FALSE(mixer.empty()) << "the dummy audio device did not open";
    ASSERT_GE(silent.size(), 10u);
    // Compares every field, the accepted flag included, so a clip the device refused would show
    // here.
    EXPECT_EQ(silent, mixer);
    for (const auto& r : mixer) EXPECT_TRUE(r.accepted) << AudioEventName(r.event) << " " << r.clip << " at " << r.time;
}

}  // namespace
