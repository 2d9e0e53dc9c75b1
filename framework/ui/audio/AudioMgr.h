#pragma once
// The sound service: one music track and any number of sounds, each play known
// by an integer id that no later play reuses, with a music switch and a sound
// switch kept in the stored settings ("music_state_key_1088",
// "sound_state_key_1087", 1 on and 0 off).
//
//   int id = AudioMgr::S()->PlaySound("Resources/Sound/coin", false, nullptr, -1);
//   AudioMgr::S()->SetVolume(id, 0.5f);
//
// What a caller must know:
// - Clips are resource names, each play holding its clip through a loader of
//   its own; the loader goes back when the play ends, so the clip is freed
//   once nothing else holds it. A name that does not load ends the play at
//   once: its id becomes unknown.
// - A play ends on the real clock, the clip's length plus 0.2 s after it
//   started (and, looping, again every such period): its finish listener runs
//   with the id, then, unless it loops, the id is forgotten. A switched-off
//   source stays silent but keeps that time, so listeners run on time.
// - An operation on an unknown id does nothing and answers false.
// - Listeners that throw are logged; the play goes on as if they returned.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioSource.h"
#include "framework/core/events/Run.h"
#include "framework/core/pools/ObjectPool.h"
#include "framework/data/resources/IRes.h"
#include "platform/scene/Object.h"

namespace Ostra {

class ResLoader;

class AudioMgr : public TMonoSingleton<AudioMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::AudioMgr};
    static constexpr std::string_view SOUND_STATE_RECORD_KEY = "sound_state_key_1087";
    static constexpr std::string_view MUSIC_STATE_RECORD_KEY = "music_state_key_1088";

    // Called with the play's id.
    using Listener = Run<int>;

    // One play: its clip, its loader, its timer entry and the audio source it
    // plays on (on the manager's scenit, kept while the unit is pooled). Units
    // come from ObjectPool<AudioUnit>; each play registers the unit under a
    // new id. A unit is an engine object, so the event argument that carries
    // it reads null once the unit is gone.
    class AudioUnit final : public Hostrun::Object, public ICacheAble {
    public:
        // A unit from the pool, or null when the pool may make no more.
        static AudioUnit* Allocate();
        static AudioUnit* GetAudioUnitByID(int id);
        // Units taken from the pool and not given back.
        static size_t liveCount() { return s_Owned.size(); }

        // Starts playing `name` (see the manager's header); answers the id
        // of that play, which is already unknown when the name failed at
        // once. An empty name or the name playing now changes nothing and
        // answers the current id.
        int SetAudio(Hostrun::Scenit* root, std::string_view name, bool loop, bool isEnable);
        // The clip once more over what still sounds; the play then ends a
        // clip's length plus 0.2 s after this shot. Nothing while loading.
        void PlayShoot();
        void Stop() { Release(); }
        // Ends the play; a pooled unit goes back to its pool, keeping its
        // source unless the pool is full.
        void Release();
        // Keeps the real time left until the play ends, and silences it.
        void Pause();
        void Resume();
        void SetVolume(float volume);
        void SetPitch(float pitch);
        void SetOnFinishListener(Listener l) { m_OnFinishListener = std::move(l); }
        // Runs when the unit is cleaned, before its id is forgotten.
        void SetOnStopListener(Listener l) { m_OnStopListener = std::move(l); }
        static float GetAudioClipLength(const Hostrun::SoundAsset* clip);

        void OnCacheReset() override;
        bool cacheFlag() const override { return m_IsCache; }
        void cacheFlag(bool value) override { m_IsCache = value; }

        int id() const { return m_ID; }
        bool usedCache() const { return m_UsedCache; }
        void usedCache(bool value) { m_UsedCache = value; }
        int customEventID() const { return m_CustomEventID; }
        void customEventID(int value) { m_CustomEventID = value; }
        const std::string& audioName() const { return m_Name; }
        Hostrun::AudioSource* audioSource() const { return m_Source.get(); }
        int playCount() const { return m_PlayCount; }

    private:
        friend class AudioMgr;
        void OnResLoadFinish(bool success, IRes* res);
        void PlayAudioClip();
        void OnSoundPlayFinish(int tick);
        void OnResumeTick(int tick);
        void CleanResources();
        int PostEnd(float delay, int32_t repeat, void (AudioUnit::*tick)(int));
        void CancelTimer();
        // Back to the pool; the unit may be deleted by the time this returns.
        void GiveBack();

        static inline std::unordered_map<int, AudioUnit*> s_AudioUnitMap;
        static inline int s_NextID = 0;
        // Owners of the units taken from the pool.
        static inline std::unordered_map<const AudioUnit*, std::unique_ptr<AudioUnit>> s_Owned;

        int m_ID = -1;
        ResLoader* m_Loader = nullptr;
        Hostrun::Handle<Hostrun::AudioSource> m_Source;
        std::string m_Name;
        bool m_IsLoop = false;
        Hostrun::Handle<Hostrun::SoundAsset> m_AudioClip;
        int32_t m_TimeItemID = -1;
        bool m_UsedCache = true;
        bool m_IsCache = false;
        Listener m_OnFinishListener;
        Listener m_OnStopListener;
        bool m_IsPause = false;
        float m_LeftDelayTime = -1;
        int m_PlayCount = 0;
        int m_CustomEventID = -1;
        // Inside SetAudio: a release then waits for its end, as the unit
        // must outlive the call.
        bool m_Busy = false;
        bool m_ReleasePending = false;
    };

    bool isSoundEnable() const { return m_IsSoundEnable; }
    // Stores the switch and turns every sound's source on or off (never the music's).
    void isSoundEnable(bool value);
    bool isMusicEnable() const { return m_IsMusicEnable; }
    void isMusicEnable(bool value);
    int maxPlaySoundCount() const { return m_MaxPlaySoundCount; }
    // The most units the pool may ever make (0 no limit, negative none).
    void maxPlaySoundCount(int value);

    // Plays `name` as the music; the same name again keeps the play and its
    // id, and only replaces the listener and the event key. Answers the
    // music's id (-1 before any music).
    int PlayBg(std::string_view name, bool loop, Listener callBack = nullptr, int customEventID = -1);
    // -1 for an empty name, when the pool gives no unit, or when the name
    // gives no clip at once (the play has ended before this returns). With
    // `customEventID` above 0, that key is sent on the event bus at every end
    // of play, with the unit as its one argument.
    int PlaySound(std::string_view name, bool loop, Listener callBack = nullptr, int customEventID = -1);
    // Shots of one name share one play: the first starts it, later ones play
    // the clip again over it and move its end.
    int PlaySoundShoot(std::string_view name);
    // Plays `name` unless it plays already (then -1), or with `replace`,
    // stops that play first.
    int PlaySoundSingleton(std::string_view name, bool replace);
    bool Pause(int id);
    bool Resume(int id);
    bool Stop(int id);
    bool SetVolume(int id, float volume);
    bool SetPitch(int id, float pitch);
    bool SetOnFinishListener(int id, Listener l);
    int GetBGID() const;

    void OnSingletonInit() override;

protected:
    // Every play ends, and its unit goes back to the pool.
    void OnDestroyed() override;

private:
    int PlaySingle(std::string_view name);
    void OnSingleAudioFinish(int id);

    int m_MaxCacheSoundCount = 5;
    int m_MaxPlaySoundCount = -1;
    AudioUnit* m_MainUnit = nullptr;
    std::unordered_map<std::string, Hostrun::Handle<AudioUnit>> m_SingletonSoundMap;
    bool m_IsSoundEnable = true;
    bool m_IsMusicEnable = true;
};

}  // namespace Ostra
