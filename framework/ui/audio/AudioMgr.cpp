/*
 * Runs each play on a unit registered under a fresh id. SetAudio cleans up the unit's previous
 * play and starts a load; the load's callback puts the clip on the source and posts a timer, and
 * that timer, not the source, marks the end. CleanResources runs the stop listener and forgets the
 * id, then GiveBack returns a pooled unit. Listeners may stop or restart a unit, so code that
 * follows a callback looks the id up again. s_Owned owns the units outside the pool, while
 * s_AudioUnitMap only points to those with a current play.
 */
#include "framework/ui/audio/AudioMgr.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "platform/io/StoredSettings.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"
#include "framework/core/time/Timer.h"

namespace Ostra {

using Hostrun::AudioSource;
using Hostrun::SoundAsset;
using AudioUnit = AudioMgr::AudioUnit;

namespace {
// A listener that throws must not leave its play registered for ever.
void Call(const AudioMgr::Listener& l, int id) {
    if (!l) return;
    AudioMgr::Listener copy = l;  // the listener may replace the unit's own
    try {
        copy(id);
    } catch (...) {
        Log::e(std::current_exception());
    }
}

bool SourceOn(const AudioSource* s) { return s && s->isActiveAndEnabled(); }
}  // namespace

// Units --------------------------------------------------------------------------

AudioUnit* AudioUnit::Allocate() {
    std::unique_ptr<AudioUnit> unit = ObjectPool<AudioUnit>::S().Allocate();
    if (!unit) return nullptr;
    AudioUnit* raw = unit.get();
    // The map owns the unit until GiveBack, which is how long the plain pointer stays valid.
    s_Owned.emplace(raw, std::move(unit));
    return raw;
}

AudioUnit* AudioUnit::GetAudioUnitByID(int id) {
    auto it = s_AudioUnitMap.find(id);
    return it == s_AudioUnitMap.end() ? nullptr : it->second;
}

float AudioUnit::GetAudioClipLength(const SoundAsset* clip) { return (clip ? clip->length() : 0.f) + 0.2f; }

int AudioUnit::SetAudio(Hostrun::Scenit* root, std::string_view name, bool loop, bool isEnable) {
    // CleanResources clears the name, so a match means this name is loading or playing now. With
    // nothing playing, an empty name answers -1.
    if (name.empty() || name == m_Name) return m_ID;
    // isEnable counts only when the source is made; a unit that has one already keeps that
    // source's state.
    if (!m_Source && root) {
        AudioSource* source = root->AddBehaviour<AudioSource>();
        // A switch turned back on plays what its sound was playing.
        source->playOnEnable = true;
        if (!isEnable) source->SetEnabled(false);
        m_Source = source;
    }
    // The old loader is let go only after the new one holds its clip, so
    // what both need stays loaded.
    ResLoader* previous = m_Loader;
    // Hidden from CleanResources, which would otherwise recycle it before the new loader has its
    // clip.
    m_Loader = nullptr;
    // This also wipes the listeners and the event id, so callers set those after SetAudio.
    CleanResources();

    m_ID = ++s_NextID;
    s_AudioUnitMap[m_ID] = this;
    const int id = m_ID;
    m_Name = name;
    m_IsLoop = loop;
    m_Busy = true;
    m_Loader = ResLoader::Allocate("AudioUnit");
    // A clip already loaded is played inside Add2Load.
    bool queued = m_Loader && m_Loader->Add2Load(m_Name, ResListener(this, &AudioUnit::OnResLoadFinish), true);
    if (previous) previous->Recycle2Cache();
    // The ids differ when the play was already released inside Add2Load; then nothing is left to
    // start.
    if (m_ID == id) {
        if (!queued)
            Release();  // no resource kind takes the name
        else if (m_Loader)
            m_Loader->LoadAsync();
    }
    m_Busy = false;
    if (m_ReleasePending) {
        m_ReleasePending = false;
        GiveBack();
    }
    // The local is answered because GiveBack may have deleted the unit.
    return id;
}

void AudioUnit::OnResLoadFinish(bool success, IRes* res) {
    if (!success || !res) {
        Release();
        return;
    }
    auto* clip = dynamic_cast<SoundAsset*>(res->asset());
    if (!clip) {
        // Logged before Release, which clears the name.
        Log::e("Asset Is Invalid AudioClip:{0}", m_Name);
        Release();
        return;
    }
    m_AudioClip = clip;
    PlayAudioClip();
}

int AudioUnit::PostEnd(float delay, int32_t repeat, void (AudioUnit::*tick)(int)) {
    Timer* timer = Timer::S();
    // Without a timer the answer is -1, which CancelTimer and Pause read as no entry.
    return timer ? timer->Post2Really(Run<int>(this, tick), delay, repeat) : -1;
}

void AudioUnit::CancelTimer() {
    // The entry is looked up by id instead of kept as a pointer, so one the timer no longer knows
    // is passed over.
    if (m_TimeItemID > 0)
        if (Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(m_TimeItemID)) item->Cancel();
    m_TimeItemID = -1;
}

void AudioUnit::PlayAudioClip() {
    AudioSource* source = m_Source.get();
    SoundAsset* clip = m_AudioClip.get();
    // With no source or no clip the play ends here, as no timer would be posted to end it later.
    if (!source || !clip) {
        Release();
        return;
    }
    source->SetClip(clip);
    source->SetLoop(m_IsLoop);
    // A 1.5 s clip ends 1.7 s from now; looping, the entry repeats every 1.7 s and each pass is
    // counted.
    m_TimeItemID = PostEnd(GetAudioClipLength(clip), m_IsLoop ? -1 : 1, &AudioUnit::OnSoundPlayFinish);
    // Switched off, the source stays silent while the timer keeps the play's time.
    if (SourceOn(source)) source->Play();
}

void AudioUnit::OnSoundPlayFinish(int /*tick*/) {
    // Copied because a listener that stops the play resets m_ID and may get the unit deleted. The
    // checks below need only this id and the pointer's value.
    const int id = m_ID;
    ++m_PlayCount;
    Call(m_OnFinishListener, id);
    // The listener may have stopped this play or started another on the unit.
    if (GetAudioUnitByID(id) != this) return;
    if (m_CustomEventID > 0) EventSystem::S().Send(m_CustomEventID, {Hostrun::Boxed(this)});
    // Receivers of the event can stop or restart the play just as the listener can.
    if (GetAudioUnitByID(id) != this) return;
    if (!m_IsLoop) Release();
}

void AudioUnit::OnResumeTick(int /*tick*/) {
    const int id = m_ID;
    m_TimeItemID = -1;  // this entry fires once and is done
    OnSoundPlayFinish(0);
    if (GetAudioUnitByID(id) != this || !m_IsLoop) return;
    // A resumed loop first finishes the pass that was cut, then returns to full periods: paused
    // 0.5 s into a 1.7 s period, it ends that pass after 1.2 s and later ones every 1.7 s.
    m_TimeItemID = PostEnd(GetAudioClipLength(m_AudioClip.get()), -1, &AudioUnit::OnSoundPlayFinish);
}

void AudioUnit::PlayShoot() {
    SoundAsset* clip = m_AudioClip.get();
    if (!clip) return;  // its first play starts when the load ends
    // The earlier end must go first, or it would cut this shot short.
    CancelTimer();
    m_TimeItemID = PostEnd(GetAudioClipLength(clip), m_IsLoop ? -1 : 1, &AudioUnit::OnSoundPlayFinish);
    if (AudioSource* source = m_Source.get(); SourceOn(source)) source->PlayOneShot(clip);
}

void AudioUnit::Pause() {
    // A second pause would find no entry and overwrite the kept time with -1, and Resume would
    // then post no end.
    if (m_IsPause) return;
    m_LeftDelayTime = -1;
    if (Timer::TimeItem* item = m_TimeItemID > 0 ? Timer::TimeItem::GetTimeItemByID(m_TimeItemID) : nullptr) {
        // The time left is the entry's due time less the unscaled clock: due at 12.0 with the
        // clock at 10.5 leaves 1.5 s.
        Timer* timer = Timer::S();
        // An entry already due but not yet fired this frame ends at the next
        // resume's first frame rather than never.
        m_LeftDelayTime = std::max(0.f, item->sortScore() - (timer ? timer->currentUnScaleTime() : 0.f));
        item->Cancel();
        m_TimeItemID = -1;
    }
    m_IsPause = true;
    if (AudioSource* source = m_Source.get(); SourceOn(source)) source->Pause();
}

void AudioUnit::Resume() {
    // The rest of the pass is posted as a single entry even for a loop; OnResumeTick restores the
    // repeating one.
    if (!m_IsPause) return;
    // The entry's id is kept, so stopping the play before it fires cancels it.
    if (m_LeftDelayTime >= 0) m_TimeItemID = PostEnd(m_LeftDelayTime, 1, &AudioUnit::OnResumeTick);
    m_IsPause = false;
    if (AudioSource* source = m_Source.get(); SourceOn(source)) source->Play();
}

// Volume and pitch are kept on the source alone, and CleanResources sets both back to 1, so a new
// play does not inherit them.
void AudioUnit::SetVolume(float volume) {
    if (AudioSource* source = m_Source.get()) source->SetVolume(volume);
}

void AudioUnit::SetPitch(float pitch) {
    if (AudioSource* source = m_Source.get()) source->SetPitch(pitch);
}

void AudioUnit::CleanResources() {
    // Runs first, while the id and name still stand: OnSingleAudioFinish finds the unit by this id
    // and reads its name.
    Call(m_OnStopListener, m_ID);
    if (auto it = s_AudioUnitMap.find(m_ID); it != s_AudioUnitMap.end() && it->second == this)
        s_AudioUnitMap.erase(it);
    m_ID = -1;
    m_LeftDelayTime = -1;
    m_PlayCount = 0;
    m_Name.clear();
    m_OnFinishListener = nullptr;
    m_OnStopListener = nullptr;
    m_IsPause = false;
    m_CustomEventID = -1;
    CancelTimer();
    if (AudioSource* source = m_Source.get()) {
        // A clip that someone else has put on the source is left there.
        if (source->clip() == m_AudioClip.get()) {
            if (source->enabled()) source->Stop();
            source->SetClip(nullptr);
        }
        source->SetVolume(1);
        source->SetPitch(1);
    }
    m_AudioClip.Reset();
    // The loader goes last, after the source and the handle have let go of the clip it holds.
    if (ResLoader* loader = m_Loader) {
        m_Loader = nullptr;
        loader->Recycle2Cache();
    }
}

void AudioUnit::Release() {
    CleanResources();
    // The music unit stops here: its clip and id are gone, but the unit stays with the manager.
    if (!m_UsedCache) return;
    if (m_Busy) {
        m_ReleasePending = true;
        return;
    }
    GiveBack();
}

void AudioUnit::GiveBack() {
    auto it = s_Owned.find(this);
    if (it == s_Owned.end()) return;
    // Ownership moves to a local before the erase, which would otherwise delete the unit in the
    // middle of this method.
    std::unique_ptr<AudioUnit> self = std::move(it->second);
    s_Owned.erase(it);
    // Copied because a refused Recycle deletes the unit together with its m_Source.
    Hostrun::Handle<AudioSource> source = m_Source;
    // A full pool deletes the unit; its source goes too.
    if (!ObjectPool<AudioUnit>::S().Recycle(std::move(self)))
        if (AudioSource* s = source.get()) Hostrun::Scenit::Destroy(s);
}

void AudioUnit::OnCacheReset() {
    CleanResources();
    // Set again because the music unit had it turned off. The source stays for the next play.
    m_UsedCache = true;
    m_Busy = m_ReleasePending = false;
}

// The manager ----------------------------------------------------------------------

void AudioMgr::OnSingletonInit() {
    // With nothing stored both switches start on, and any stored value above 0 counts as on.
    m_IsSoundEnable = Hostrun::StoredSettings::GetInt(SOUND_STATE_RECORD_KEY, 1) > 0;
    m_IsMusicEnable = Hostrun::StoredSettings::GetInt(MUSIC_STATE_RECORD_KEY, 1) > 0;
    ObjectPool<AudioUnit>::S().Init(m_MaxCacheSoundCount, 1);
    m_MainUnit = AudioUnit::Allocate();
    // Without this, the end of the music would hand the unit back while m_MainUnit still pointed
    // to it.
    if (m_MainUnit) m_MainUnit->usedCache(false);
}

void AudioMgr::OnDestroyed() {
    m_SingletonSoundMap.clear();
    m_MainUnit = nullptr;
    // Copied first, as GiveBack erases from s_Owned and would upset a loop over it.
    std::vector<AudioUnit*> live;
    for (auto& [unit, owned] : AudioUnit::s_Owned) live.push_back(owned.get());
    for (AudioUnit* unit : live) {
        unit->CleanResources();
        // Called directly because Release would keep the music unit out of the pool.
        unit->GiveBack();
    }
}

namespace {
void StoreSwitch(std::string_view key, bool on) {
    Hostrun::StoredSettings::SetInt(key, on ? 1 : 0);
    // The player's choice outlives a crash.
    Hostrun::StoredSettings::Save();
}
}  // namespace

void AudioMgr::isSoundEnable(bool value) {
    if (value == m_IsSoundEnable) return;
    m_IsSoundEnable = value;
    StoreSwitch(SOUND_STATE_RECORD_KEY, value);
    // The music's source sits on the same scenit as the others, so it is told apart by its
    // pointer.
    AudioSource* music = m_MainUnit ? m_MainUnit->audioSource() : nullptr;
    for (AudioSource* source : scenit()->GetBehaviours<AudioSource>())
        if (source != music) source->SetEnabled(value);
}

void AudioMgr::isMusicEnable(bool value) {
    if (value == m_IsMusicEnable) return;
    m_IsMusicEnable = value;
    StoreSwitch(MUSIC_STATE_RECORD_KEY, value);
    // Before the first music there is no source; PlayBg then passes the switch to SetAudio.
    if (AudioSource* music = m_MainUnit ? m_MainUnit->audioSource() : nullptr) music->SetEnabled(value);
}

void AudioMgr::maxPlaySoundCount(int value) {
    if (value == m_MaxPlaySoundCount) return;
    m_MaxPlaySoundCount = value;
    if (m_MaxCacheSoundCount < value) m_MaxCacheSoundCount = value;
    ObjectPool<AudioUnit>::S().maxCreateCount(value);
}

int AudioMgr::PlayBg(std::string_view name, bool loop, Listener callBack, int customEventID) {
    if (!m_MainUnit) return -1;
    m_MainUnit->SetAudio(scenit(), name, loop, m_IsMusicEnable);
    m_MainUnit->SetOnFinishListener(std::move(callBack));
    m_MainUnit->customEventID(customEventID);
    // Read from the unit and not from SetAudio, so a name that failed at once answers -1.
    return m_MainUnit->id();
}

int AudioMgr::PlaySound(std::string_view name, bool loop, Listener callBack, int customEventID) {
    if (name.empty()) return -1;
    AudioUnit* unit = AudioUnit::Allocate();
    if (!unit) return -1;
    // From here on the unit is reached only through the id, as SetAudio may have given it back or
    // deleted it.
    const int id = unit->SetAudio(scenit(), name, loop, m_IsSoundEnable);
    // A name that failed at once has given its unit back already: its id
    // names nothing, and may soon name another play.
    AudioUnit* live = AudioUnit::GetAudioUnitByID(id);
    if (!live) return -1;
    live->SetOnFinishListener(std::move(callBack));
    live->customEventID(customEventID);
    return id;
}

int AudioMgr::PlaySingle(std::string_view name) {
    const int id = PlaySound(name, false, nullptr, -1);
    if (id < 0) return id;
    AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
    if (!unit) return id;
    // Drops the map entry however the play ends: by its timer, by Stop or by a load that fails
    // later.
    unit->SetOnStopListener(Listener(this, &AudioMgr::OnSingleAudioFinish));
    m_SingletonSoundMap[std::string(name)] = unit;
    return id;
}

int AudioMgr::PlaySoundShoot(std::string_view name) {
    // An entry whose unit is gone reads null and falls through to PlaySingle, which overwrites it.
    if (auto it = m_SingletonSoundMap.find(std::string(name)); it != m_SingletonSoundMap.end())
        if (AudioUnit* unit = it->second.get()) {
            unit->PlayShoot();
            return unit->id();
        }
    return PlaySingle(name);
}

int AudioMgr::PlaySoundSingleton(std::string_view name, bool replace) {
    if (auto it = m_SingletonSoundMap.find(std::string(name)); it != m_SingletonSoundMap.end()) {
        if (!replace) return -1;
        // The handle is copied because stopping the unit erases the entry that the iterator points
        // to.
        Hostrun::Handle<AudioUnit> playing = it->second;
        if (AudioUnit* unit = playing.get()) unit->Stop();  // its stop listener drops the entry
        // Erased by name, as the iterator may be invalid by now; this also clears an entry whose
        // unit was already gone.
        m_SingletonSoundMap.erase(std::string(name));
    }
    return PlaySingle(name);
}

void AudioMgr::OnSingleAudioFinish(int id) {
    AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
    if (!unit) {
        Log::e("WTF! Not Impossible.");
        return;
    }
    auto it = m_SingletonSoundMap.find(unit->audioName());
    // The unit is compared too, so the end of one play cannot drop the entry of another with the
    // same name.
    if (it != m_SingletonSoundMap.end() && it->second.get() == unit) m_SingletonSoundMap.erase(it);
}

namespace {
// True means only that the id was known: pausing a paused play answers true as well.
template <class F>
bool WithUnit(int id, F&& f) {
    AudioUnit* unit = AudioUnit::GetAudioUnitByID(id);
    if (!unit) return false;
    f(*unit);
    return true;
}
}  // namespace

bool AudioMgr::Pause(int id) {
    return WithUnit(id, [](AudioUnit& u) { u.Pause(); });
}
bool AudioMgr::Resume(int id) {
    return WithUnit(id, [](AudioUnit& u) { u.Resume(); });
}
bool AudioMgr::Stop(int id) {
    return WithUnit(id, [](AudioUnit& u) { u.Stop(); });
}
bool AudioMgr::SetVolume(int id, float volume) {
    return WithUnit(id, [volume](AudioUnit& u) { u.SetVolume(volume); });
}
bool AudioMgr::SetPitch(int id, float pitch) {
    return WithUnit(id, [pitch](AudioUnit& u) { u.SetPitch(pitch); });
}
bool AudioMgr::SetOnFinishListener(int id, Listener l) {
    // The listener is moved from only when the id is known.
    return WithUnit(id, [&l](AudioUnit& u) { u.SetOnFinishListener(std::move(l)); });
}

// Also -1 once the music has ended, as CleanResources resets the unit's id.
int AudioMgr::GetBGID() const { return m_MainUnit ? m_MainUnit->id() : -1; }

}  // namespace Ostra
