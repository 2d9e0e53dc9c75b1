#pragma once
// Loads, saves and auto-saves one saved class T (an IDataClass with its
// members listed, SaveJson.h) in a file of its own under the persistent
// folder's "cache/": the JSON text, AES-encrypted and Base64-encoded.
//
// State is per T and static; an instance only owns the auto-save event and
// timer registrations (the game's player-data manager is such an instance).
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/scene/Boxed.h"
#include "framework/data/saves/DataDirtyHandler.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/data/saves/SerializeHelper.h"
#include "framework/core/time/Timer.h"

namespace Ostra {

// The file rules shared by every saved class.
class DataClassFiles {
public:
    DataClassFiles() = delete;

    // 32-bit FNV-1a of the UTF-8 bytes, read as signed. Frozen: a different
    // function would lose every existing save.
    static int32_t NameHash(std::string_view text);
    // Namespaces and class joined with "." ("Tambro.Game.GameData").
    static std::string FullName(const std::type_info& type);
    // The hash in decimal when encrypted, else the full name.
    static std::string FileName(const std::type_info& type, bool encrypt);
    // The persistent folder + "/cache/", created when missing.
    static std::string SaveFolder();
    // Moves an unloadable save file aside (".corrupt", ".corrupt.1", ...) and
    // logs why; false when it could not be moved and is still in place.
    static bool SetAside(const std::string& path, std::string_view reason);
    // Before a save over a file that could not be moved aside at load: moves
    // it now, or throws std::runtime_error so that it is not overwritten.
    static void ClearTheWay(const std::string& path);
};

template <class T>
class DataClassHandler {
public:
    // Hashed file name and encrypted contents.
    static constexpr bool ENCRY = true;
    static constexpr float kAutoSaveSeconds = 180;

    DataClassHandler() = default;
    DataClassHandler(const DataClassHandler&) = delete;
    DataClassHandler& operator=(const DataClassHandler&) = delete;
    // The bus would otherwise call into a destroyed owner.
    virtual ~DataClassHandler() {
        if (s_Owner == this) autoSave(false);
    }

    static T* data() { return m_Data.get(); }

    // Once: the file's object, or fresh data when there is no file or it
    // cannot be loaded (then it is moved aside first; if that fails it stays,
    // and saves fail until it can be moved). What interrupted saves left
    // beside the file goes. Later calls do nothing while data is present.
    static void Load() {
        if (m_Data) return;
        const std::string& path = dataFilePath();
        bool fromFile = false;
        try {
            m_Data = SerializeHelper::DeserializeJson<T>(path, ENCRY);
            fromFile = m_Data != nullptr;
        } catch (const std::exception& e) {
            m_DamagedInPlace = !DataClassFiles::SetAside(path, e.what());
        }
        if (!m_Data) m_Data = Fresh();
        try {
            m_Data->OnDataLoadFinish();
        } catch (const std::exception& e) {
            Log::e("OnDataLoadFinish of {0} failed: {1}", DataClassFiles::FullName(typeid(T)), e.what());
            // The file is kept: fresh data will be saved over its place.
            if (fromFile) m_DamagedInPlace = !DataClassFiles::SetAside(path, "its data did not finish loading");
            m_Data = Fresh();
            m_Data->OnDataLoadFinish();
        }
    }

    // Writes when the data is dirty or `force` is set, then clears the flag.
    // A write failure is raised; the old file and the dirty flag stay. So is
    // a damaged file in the way that still cannot be moved aside.
    static void Save(bool force) {
        if (!m_Data || (!force && !m_Data->GetIsDataDirty())) return;
        if (m_DamagedInPlace) {
            DataClassFiles::ClearTheWay(dataFilePath());
            m_DamagedInPlace = false;
        }
        SerializeHelper::SerializeJson(dataFilePath(), m_Data.get(), ENCRY);
        m_Data->ResetDataDirty();
    }

    // Fresh, dirty data; the file is untouched until the next save.
    void ResetAsNew() {
        m_Data = std::make_unique<T>();
        m_Data->InitWithEmptyData();
        m_Data->SetDataDirty();
        m_Data->OnDataLoadFinish();
    }

    void EnableAutoSave() { autoSave(true); }
    void DisableAutoSave() { autoSave(false); }
    bool autoSave() const { return m_AutoSave; }
    // On: saves a dirty record when the application pauses, when it quits
    // and every 180 s of real time (the timer needs a world). Setting the
    // current value does nothing.
    void autoSave(bool on) {
        if (on == m_AutoSave) return;
        m_AutoSave = on;
        EventSystem& bus = EventSystem::S();
        if (on) {
            s_Owner = this;
            bus.Register(EngineEventID::OnAfterApplicationPauseChange, PauseListener(this));
            bus.Register(EngineEventID::OnApplicationQuit, QuitListener(this));
            if (m_AutoSaveTimer <= 0) {
                Timer* timer = Timer::S();
                if (timer) m_AutoSaveTimer = timer->Post2Really(Run<int>(this, &DataClassHandler::OnAutoSaveTimer),
                                                                kAutoSaveSeconds, -1);
                else Log::e("Auto-save of {0} has no timer", DataClassFiles::FullName(typeid(T)));
            }
        } else {
            DataClassHandler* owner = s_Owner ? s_Owner : this;
            bus.UnRegister(EngineEventID::OnAfterApplicationPauseChange, PauseListener(owner));
            bus.UnRegister(EngineEventID::OnApplicationQuit, QuitListener(owner));
            if (m_AutoSaveTimer > 0) {
                if (Timer* timer = Timer::S()) timer->Cancel(m_AutoSaveTimer);
                m_AutoSaveTimer = -1;
            }
            s_Owner = nullptr;
        }
    }
    int autoSaveTimer() const { return m_AutoSaveTimer; }

    // Only before the path is first used.
    static void SetFileNameKey(std::string key) { m_FileNameKey = std::move(key); }

    static const std::string& dataFilePath() {
        if (!m_FileName)
            m_FileName = persistentDataPath4Recorder() + DataClassFiles::FileName(typeid(T), ENCRY) +
                         m_FileNameKey.value_or("");
        return *m_FileName;
    }
    static std::string GetDataFilePathByType(const std::type_info& type) {
        return persistentDataPath4Recorder() + DataClassFiles::FileName(type, ENCRY);
    }
    static const std::string& persistentDataPath4Recorder() {
        if (!m_PersistentDataPath4Recorder) m_PersistentDataPath4Recorder = DataClassFiles::SaveFolder();
        return *m_PersistentDataPath4Recorder;
    }

    // The auto-save hooks catch a failed write: it is logged, the data stays
    // dirty and the next occasion tries again.
    void OnAutoSaveTimer(int /*count*/) { SaveLogged(); }
    void OnAutoSaveChecker(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
        const bool* paused = args.empty() ? nullptr : args[0].TryGet<bool>();
        if (paused && *paused) SaveLogged();
    }
    void OnApplicationQuit(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) { SaveLogged(); }

    // Tests: forget the data, paths, key and registrations of T.
    static void ForgetForTests() {
        if (s_Owner) s_Owner->autoSave(false);
        m_Data.reset();
        m_FileName.reset();
        m_FileNameKey.reset();
        m_PersistentDataPath4Recorder.reset();
        m_AutoSave = false;
        m_AutoSaveTimer = 0;
        m_DamagedInPlace = false;
    }

private:
    static std::unique_ptr<T> Fresh() {
        auto fresh = std::make_unique<T>();
        fresh->InitWithEmptyData();
        fresh->SetDataDirty();
        return fresh;
    }
    static OnEvent PauseListener(DataClassHandler* h) {
        return OnEvent::Bind<&DataClassHandler::OnAutoSaveChecker>(h);
    }
    static OnEvent QuitListener(DataClassHandler* h) {
        return OnEvent::Bind<&DataClassHandler::OnApplicationQuit>(h);
    }
    static void SaveLogged() {
        try {
            Save(false);
        } catch (const std::exception& e) {
            Log::e("Saving {0} failed: {1}", DataClassFiles::FullName(typeid(T)), e.what());
        }
    }

    static inline std::unique_ptr<T> m_Data;
    static inline std::optional<std::string> m_FileName;
    static inline bool m_AutoSave = false;
    // 0 before the first start, -1 after a stop.
    static inline int m_AutoSaveTimer = 0;
    static inline std::optional<std::string> m_FileNameKey;
    static inline std::optional<std::string> m_PersistentDataPath4Recorder;
    // The instance whose listeners are registered.
    static inline DataClassHandler* s_Owner = nullptr;
    // The file failed to load and could not be moved aside.
    static inline bool m_DamagedInPlace = false;
};

}  // namespace Ostra
