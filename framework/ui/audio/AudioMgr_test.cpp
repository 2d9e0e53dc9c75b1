/*
 * Drives AudioMgr through a simulated world and checks it from three sides: the ids it returns,
 * the finish listeners it calls, and the record of what the audio output was asked to do. Nothing
 * waits on a real clock: Run steps the world, and everything timed happens on a frame. A play
 * lasts its clip plus 0.2 s, so an end shows on the first quarter-second frame at or after that
 * moment, which for a 1 s clip is 1.25. Clips are loaded by the fixture beforehand, so a start
 * time in the record is the time of the call.
 */
#include "framework/ui/audio/AudioMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "platform/audio/AudioOutput.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/files/FilePath.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/log/EngineLog.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "framework/core/time/Timer.h"

namespace Ostra {
namespace {

using Hostrun::AudioEvent;
using Hostrun::AudioSource;
using AudioUnit = AudioMgr::AudioUnit;

// A clip is asked for without its extension: the file Sound/one.wav is played as
// Resources/Sound/one. The record of the audio output shows only the last part, "one".
const std::string kOne = "Resources/Sound/one";      // 1 s
const std::string kThree = "Resources/Sound/three";  // 3 s
const std::string kBgm = "Resources/Sound/bgm";      // 2 s
const std::string kOther = "Resources/Sound/other";  // 2 s

// A world with the four clips among the built-in resources, loaded before the
// test starts (so a play starts inside the call that asks for it), a fresh
// persistent folder, and frames of a quarter second of real time.
class AudioMgrTest : public Testing::UiKitWorld {
protected:
    // The order matters: the files are written, then the folder is made the source of built-in
    // resources, and only then can the loader find them. A wav of 3000 samples at 1000 a second
    // lasts 3 s.
    void SetUp() override {
        builtIns.Write("Sound/one.wav", Hostrun::Testing::MakeWav(1, 1000, 1000));
        builtIns.Write("Sound/three.wav", Hostrun::Testing::MakeWav(1, 1000, 3000));
        builtIns.Write("Sound/bgm.wav", Hostrun::Testing::MakeWav(1, 1000, 2000));
        builtIns.Write("Sound/other.wav", Hostrun::Testing::MakeWav(1, 1000, 2000));
        // Left out of the preload on purpose of timing: a test plays it to see a load that
        // succeeds but gives no clip.
        builtIns.Write("Text/readme.txt", "not a sound");
        Hostrun::BuiltIns::SetFolder(builtIns.path());
        preload = ResLoader::Allocate("test");
        for (const std::string& name : {kOne, kThree, kBgm, kOther}) preload->Add2Load(name);
        preload->LoadSync();
        Timer::S();
        audio = AudioMgr::S();
        ASSERT_NE(audio, nullptr);
    }
    // The loader gives its clips back before the folder they came from is replaced.
    void TearDown() override {
        preload->Recycle2Cache();
        Hostrun::BuiltIns::SetFolder("");
    }
    // Frames of `step` real seconds until `seconds` have passed.
    void Run(double seconds, double step = 0.25) {
        // The small tolerance stops rounding from adding a frame: ten steps of 0.1 add up to just
        // under 1, and without it Run(1, 0.1) would take an eleventh. A length that is no multiple
        // of the step is rounded up to whole frames.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
    // What the audio output was asked, as "event clip@time".
    std::vector<std::string> Heard(AudioEvent only) const {
        std::vector<std::string> out;
        // Four characters of the time keep two decimals below ten seconds: 2.250000 becomes 2.25.
        // From ten seconds on only one decimal would be left.
        for (const auto& r : Hostrun::AudioOutput::Current().record())
            if (r.event == only) out.push_back(r.clip + "@" + std::to_string(r.time).substr(0, 4));
        return out;
    }
    // An id is known while its play lasts. Once the play has ended or been stopped the lookup
    // gives null, which is how the tests see that a unit was released.
    bool Known(int id) const { return AudioUnit::GetAudioUnitByID(id) != nullptr; }
    // Counts the sources on the manager's own scenit, playing or idle, so units resting in the
    // pool are included.
    size_t Sources() const { return audio->scenit()->GetBehaviours<AudioSource>().size(); }

    Hostrun::Testing::TempFolder builtIns;
    ResLoader* preload = nullptr;
    AudioMgr* audio = nullptr;
};

TEST_F(AudioMgrTest, TheSameMusicKeepsItsIdAndTakesTheNewListenerAnotherOneGetsANewId) {
    EXPECT_EQ(audio->GetBGID(), -1);
    EXPECT_FALSE(audio->SetVolume(-1, 0.5f));

    std::vector<std::string> calls;
    int first = audio->PlayBg(kBgm, true, [&](int) { calls.push_back("first"); });
    // The second request for the same music starts nothing new but replaces the listener, so
    // "first" must not appear in the calls below, and the record holds a single Play.
    int again = audio->PlayBg(kBgm, true, [&](int id) { calls.push_back("second " + std::to_string(id == first)); });
    EXPECT_EQ(first, again);
    EXPECT_EQ(audio->GetBGID(), first);
    Run(2.25);  // one period: 2 s of clip and 0.2 s
    EXPECT_EQ(calls, (std::vector<std::string>{"second 1"}));
    EXPECT_EQ(Heard(AudioEvent::Play), (std::vector<std::string>{"bgm@0.00"}));

    int other = audio->PlayBg(kOther, true);
    EXPECT_NE(other, first);
    EXPECT_EQ(audio->GetBGID(), other);
    // The id of the replaced music is dead at once, so setting its volume fails while the new id
    // accepts it.
    EXPECT_FALSE(audio->SetVolume(first, 0.5f));
    EXPECT_TRUE(audio->SetVolume(other, 0.5f));
    EXPECT_EQ(Heard(AudioEvent::Play), (std::vector<std::string>{"bgm@0.00", "other@2.25"}));
}

TEST_F(AudioMgrTest, QuickShotsOfOneNameShareOnePlayThatEndsAClipAndAFifthAfterTheLast) {
    Run(1);
    int a = audio->PlaySoundShoot(kOne);
    Run(0.25);
    // The first shot starts the play; later ones go out as PlayOneShot on it and move its end. The
    // last shot is at 1.5, so the end moves to 1.5 + 1.2 = 2.7 and is seen on the frame at 2.75.
    int b = audio->PlaySoundShoot(kOne);
    Run(0.25);
    int c = audio->PlaySoundShoot(kOne);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    EXPECT_EQ(Heard(AudioEvent::Play), (std::vector<std::string>{"one@1.00"}));
    EXPECT_EQ(Heard(AudioEvent::PlayOneShot), (std::vector<std::string>{"one@1.25", "one@1.50"}));
    Run(1);  // 2.5: the last shot plus 1 s
    EXPECT_TRUE(Known(a));
    Run(0.25);  // past 1.5 + 1.2
    EXPECT_FALSE(Known(a));
    int d = audio->PlaySoundShoot(kOne);
    // Ids grow from play to play, so a new play can be told from an old one by comparing them.
    EXPECT_GT(d, a);
    EXPECT_EQ(Heard(AudioEvent::Play).back(), "one@2.75");
}

TEST_F(AudioMgrTest, ASingletonPlayRefusesASecondOneOrReplacesIt) {
    int a = audio->PlaySoundSingleton(kThree, false);
    EXPECT_GE(a, 0);
    // Without replacing, the request is refused with -1 and the running play keeps its id. With
    // replacing, the old play is gone before the call returns.
    EXPECT_EQ(audio->PlaySoundSingleton(kThree, false), -1);
    int b = audio->PlaySoundSingleton(kThree, true);
    EXPECT_GT(b, a);
    EXPECT_FALSE(Known(a));
    EXPECT_TRUE(Known(b));
    // A shot of the same name joins the singleton's play.
    EXPECT_EQ(audio->PlaySoundShoot(kThree), b);
    EXPECT_TRUE(audio->Stop(b));
    // After the stop there is no play left to join, so the shot opens a new one with a higher id.
    EXPECT_GT(audio->PlaySoundShoot(kThree), b);
}

TEST_F(AudioMgrTest, WithTheSoundSwitchOffAPlayIsSilentAndStillEndsOnTimeWhileTheMusicPlaysOn) {
    audio->PlayBg(kBgm, true);
    audio->isSoundEnable(false);
    std::vector<double> ends;
    int id = audio->PlaySound(kOne, false, [&](int) { ends.push_back(world.realTime()); });
    EXPECT_GE(id, 0);
    Run(1);
    EXPECT_TRUE(ends.empty());
    Run(0.25);
    // Comparing doubles exactly works here because a quarter second has an exact binary form, so
    // the summed frame times carry no rounding.
    EXPECT_EQ(ends, (std::vector<double>{1.25}));
    EXPECT_FALSE(Known(id));
    EXPECT_EQ(Heard(AudioEvent::Play), (std::vector<std::string>{"bgm@0.00"}));

    // The music's source is fetched before the sound switch goes back on, to show that this switch
    // leaves the music alone: it is still enabled and playing, and no Stop was recorded.
    AudioSource* music = AudioUnit::GetAudioUnitByID(audio->GetBGID())->audioSource();
    audio->isSoundEnable(true);
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Heard(AudioEvent::Stop), std::vector<std::string>{});
}

TEST_F(AudioMgrTest, PausedAtOneSecondOfThreeAndResumedItEndsTwoPointTwoSecondsAfterTheResume) {
    std::vector<double> ends;
    int id = audio->PlaySound(kThree, false, [&](int) { ends.push_back(world.realTime()); });
    Run(1);
    EXPECT_TRUE(audio->Pause(id));
    EXPECT_TRUE(audio->Pause(id));  // twice is once
    Run(5);
    EXPECT_TRUE(ends.empty());
    // The whole period is 3.2 s and 1 s of it was played before the pause, so 2.2 s remain.
    // Resumed at 6, the play is due to end at 8.2, seen at 8.25, while the clip itself ends at
    // 8.00. The five paused seconds count for nothing.
    EXPECT_TRUE(audio->Resume(id));
    EXPECT_TRUE(audio->Resume(id));
    Run(2);  // 8: the clip itself has played out
    EXPECT_TRUE(ends.empty());
    Run(0.25);  // past 6 + 2.2
    EXPECT_EQ(ends, (std::vector<double>{8.25}));
    EXPECT_FALSE(Known(id));
    EXPECT_EQ(Heard(AudioEvent::Pause), (std::vector<std::string>{"three@1.00"}));
    EXPECT_EQ(Heard(AudioEvent::Resume), (std::vector<std::string>{"three@6.00"}));
    EXPECT_EQ(Heard(AudioEvent::End), (std::vector<std::string>{"three@8.00"}));
}

TEST_F(AudioMgrTest, StoppingAResumedPlayBeforeItsEndCancelsThatEnd) {
    int calls = 0;
    int id = audio->PlaySound(kThree, false, [&](int) { ++calls; });
    Run(1);
    audio->Pause(id);
    audio->Resume(id);
    EXPECT_TRUE(audio->Stop(id));
    // The unit is back in the pool and may play something else meanwhile.
    int next = audio->PlaySound(kThree, false, [&](int) { calls += 10; });
    // The stopped play would have ended at 1 + 2.2 = 3.2 and the new one is due at 1 + 3.2 = 4.2.
    // At 3.5 neither may have reported; one second later only the new one has.
    Run(2.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Known(next));
    Run(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(AudioMgrTest, ALoopingPlayCountsItsPeriodsAndSendsItsEventEveryTime) {
    std::vector<int> sent;
    OnEvent listen = [&](int32_t, std::span<const Hostrun::Boxed> args) {
        ASSERT_EQ(args.size(), 1u);
        // The event carries the unit itself as its one argument. A null unit is noted as -1, which
        // fails the comparison below instead of crashing.
        auto* unit = args[0].AsObject<AudioUnit>();
        sent.push_back(unit ? unit->playCount() : -1);
    };
    EventSystem::S().Register(4242, listen);
    int id = audio->PlaySound(kOne, true, nullptr, 4242);
    Run(3.75);  // periods of 1.2 s end at 1.25, 2.5, 3.75
    // The listener refers to the local vector, so it is taken off before the test leaves that
    // vector behind.
    EventSystem::S().UnRegister(4242, listen);
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Known(id));
    // A listener may stop its own play.
    audio->SetOnFinishListener(id, [&](int self) { audio->Stop(self); });
    Run(1.25);
    EXPECT_FALSE(Known(id));
}

TEST_F(AudioMgrTest, AThrowingFinishListenerIsLoggedAndItsPlayStillEnds) {
    // The capture has to exist before the frames run, since the exception is logged on the frame
    // where the play ends.
    Hostrun::Testing::LogCapture log(Hostrun::LogKind::Exception);
    int id = audio->PlaySound(kOne, false, [](int) { throw std::runtime_error("listener failed"); });
    Run(1.25);
    EXPECT_FALSE(Known(id));
    EXPECT_TRUE(log.Contains("listener failed"));
}

TEST_F(AudioMgrTest, NamesThatDoNotGiveAClipEndThePlayAndForgetItsId) {
    Hostrun::Testing::LogCapture errors(Hostrun::LogKind::Error);
    // A name can fail at once, and then there is never an id, or during loading, and then the id
    // is valid until the next frame. These names are not preloaded, so their failure comes one
    // frame later.
    struct Case {
        const char* what;
        std::string name;
        int framesToFail;  // 0: at once
        const char* logged;
    } cases[] = {
        {"a name no resource kind takes", "Nowhere:one", 0, nullptr},
        {"a built-in resource that is missing", "Resources/Sound/missing", 1, nullptr},
        {"an asset that is no clip", "Resources/Text/readme", 1, "Asset Is Invalid AudioClip:Resources/Text/readme"},
    };
    for (const Case& c : cases) {
        // One capture serves all the cases, so it is emptied to keep an earlier message from
        // satisfying a later check.
        errors.lines.clear();
        const size_t before = AudioUnit::liveCount();
        int id = audio->PlaySound(c.name, false);
        if (c.framesToFail) {
            EXPECT_GE(id, 0) << c.what;
            EXPECT_TRUE(Known(id)) << c.what;
        } else {
            EXPECT_EQ(id, -1) << c.what << ": no id of a play already given back";
            EXPECT_EQ(audio->PlaySoundShoot(c.name), -1) << c.what;
        }
        Run(0.25 * c.framesToFail);
        // This holds for both kinds of failure: -1 was never known, and an id from a failed load
        // has been forgotten by now.
        EXPECT_FALSE(Known(id)) << c.what;
        EXPECT_FALSE(audio->Stop(id)) << c.what;
        EXPECT_EQ(AudioUnit::liveCount(), before) << c.what << ": the unit went back";
        if (c.logged) {
            EXPECT_TRUE(errors.Contains(c.logged)) << c.what;
        }
    }
    EXPECT_EQ(audio->PlaySound("", false), -1);
    EXPECT_EQ(audio->PlaySoundShoot(""), -1);
    int music = audio->PlayBg(kBgm, true);
    // An empty music name changes nothing: the current music plays on and its id is returned.
    EXPECT_EQ(audio->PlayBg("", true), music);
}

TEST_F(AudioMgrTest, ASixthReleaseWithFiveIdleUnitsDestroysItsSourceAndThePoolKeepsFive) {
    int ids[6];
    // Unlike shots, plain plays of one name do not share a unit, so six calls need six sources.
    for (int& id : ids) id = audio->PlaySound(kOne, false);
    EXPECT_EQ(Sources(), 6u);
    Run(1.25);  // all six end in one frame
    for (int id : ids) EXPECT_FALSE(Known(id));
    // Five of the six units fit in the pool and keep their sources; the sixth finds it full and
    // its source is destroyed.
    EXPECT_EQ(ObjectPool<AudioUnit>::S().currentCount(), 5);
    EXPECT_EQ(Sources(), 5u);
    // A pooled unit plays again on the source it kept.
    audio->PlaySound(kOne, false);
    EXPECT_EQ(Sources(), 5u);
}

TEST_F(AudioMgrTest, BothSwitchesAreStoredAndReadByTheNextManager) {
    audio->PlayBg(kBgm, true);
    audio->isMusicEnable(false);
    audio->isSoundEnable(false);
    EXPECT_FALSE(AudioUnit::GetAudioUnitByID(audio->GetBGID())->audioSource()->enabled());
    // A restart: what is in memory goes, the file stays.
    Hostrun::StoredSettings::Reload();
    // The default passed is 1, so reading 0 proves that the value came from the stored file.
    EXPECT_EQ(Hostrun::StoredSettings::GetInt(AudioMgr::SOUND_STATE_RECORD_KEY, 1), 0);
    EXPECT_EQ(Hostrun::StoredSettings::GetInt(AudioMgr::MUSIC_STATE_RECORD_KEY, 1), 0);
    // Destroying the scenit ends the old manager, so S() has to build a new one that reads the
    // switches again. From here on the old pointer is good only for comparing.
    Hostrun::Scenit::DestroyImmediate(audio->scenit());
    AudioMgr* next = AudioMgr::S();
    ASSERT_NE(next, audio);
    EXPECT_FALSE(next->isSoundEnable());
    EXPECT_FALSE(next->isMusicEnable());
    // Music started while the switch is off is silent until it is turned on.
    next->PlayBg(kBgm, true);
    // The one Play recorded is that of the first manager's music; the record belongs to the audio
    // output and outlives the manager. Turning the switch on adds the second.
    EXPECT_EQ(Heard(AudioEvent::Play).size(), 1u);
    next->isMusicEnable(true);
    EXPECT_EQ(Heard(AudioEvent::Play).size(), 2u);
}

}  // namespace
}  // namespace Ostra
