#pragma once
// The soldiers' part of the player's save record: one entry per soldier
// table row, in the table's file order, and the deployment slots. A slot
// holds a soldier id or -1 (empty); the sign-in soldier 1000, when chosen,
// is always the last slot. Every object here shares the record's one dirty
// flag (PlayerInfoMgr::dataDirtyRecorder). Main thread only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/data/saves/DataDirtyHandler.h"
#include "framework/data/saves/SaveJson.h"
#include "game/flow/tables/TDSoldiersConfig.h"

namespace Tambro::Game {

class SolidersSaveData : public Ostra::DataDirtyHandler {
public:
    SolidersSaveData();

    int32_t id = 0;
    bool isUnlock = false;
    bool isSolider = false;
    // Rewarded videos watched towards an unlock by videos.
    int32_t adsCount = 0;

    // Id, unlocked and soldier flags from the row; dirty.
    void Init(const TDSoldiersConfig& config);
    // Unlocked, dirty; the soldier tips panel and the unlock event follow
    // through the gameplay link.
    void Unlock();
    void AddAdsCount();

    OSTRA_SAVED_MEMBERS(SolidersSaveData, id, isUnlock, isSolider, adsCount)
};

class SolidersSaveDatas : public Ostra::IDataClass {
public:
    static constexpr int32_t kSignInSolider = 1000;

    SolidersSaveDatas();

    std::vector<SolidersSaveData> saveDatas;
    std::vector<int32_t> chooseSoliders;
    // The fourth deployment slot is open for good.
    bool unlockAll = false;

    // The entry of a soldier id, or null. Valid until an entry is added.
    SolidersSaveData* GetData(int32_t id);
    // Puts `id` into slot `index` (appended when the index is past the end),
    // then moves 1000 to the end. An id other than -1 that is already chosen
    // changes nothing, not even the dirty flag.
    void ChosseSolider(int32_t index, int32_t id);
    void UnlockAllChoose();

    // Attaches the shared flag and runs InitDatas.
    void OnDataLoadFinish() override;
    // Completes a list shorter than the soldier table with the rows it lacks
    // (file order), fills empty slots from the first three unlocked entries;
    // dirty.
    void InitDatas();

    OSTRA_SAVED_MEMBERS(SolidersSaveDatas, saveDatas, chooseSoliders, unlockAll)

private:
    void Append(const TDSoldiersConfig& row);

    // Soldier id -> index in saveDatas; not saved.
    std::unordered_map<int32_t, size_t> m_DataMap;
};

}  // namespace Tambro::Game
