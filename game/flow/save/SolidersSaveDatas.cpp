/*
 * Keeps the saved soldier entries in step with the soldier table, and the deployment slots in
 * order. After a load, OnDataLoadFinish leads to InitDatas, which rebuilds the id lookup, adds
 * entries for table rows and fills the slots if none were saved; GetData relies on that lookup.
 * Changes mark the record's one shared dirty flag, which is what gets them written.
 */
#include "game/flow/save/SolidersSaveDatas.h"

#include <algorithm>

#include "game/flow/save/PlayerInfoMgr.h"

namespace Tambro::Game {

SolidersSaveData::SolidersSaveData() { SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder); }

void SolidersSaveData::Init(const TDSoldiersConfig& config) {
    id = config.iD();
    isUnlock = config.unlock();
    isSolider = config.isSolider();
    SetDataDirty();
}

void SolidersSaveData::Unlock() {
    isUnlock = true;
    // The unlocked flag and the dirty mark are set before the gameplay link is called, so a
    // handler that reads the entry finds it unlocked.
    SetDataDirty();
    if (IRecordGameplay* gameplay = PlayerInfoMgr::gameplay())
        gameplay->OnSoliderUnlock(id, TDSoldiersConfigTable::GetData(id));
}

void SolidersSaveData::AddAdsCount() {
    ++adsCount;
    SetDataDirty();
}

SolidersSaveDatas::SolidersSaveDatas() { SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder); }

SolidersSaveData* SolidersSaveDatas::GetData(int32_t id) {
    auto it = m_DataMap.find(id);
    return it == m_DataMap.end() ? nullptr : &saveDatas[it->second];
}

void SolidersSaveDatas::ChosseSolider(int32_t index, int32_t id) {
    // Several slots may be empty at once, so -1 is exempt from the duplicate check.
    if (id != -1 && std::find(chooseSoliders.begin(), chooseSoliders.end(), id) != chooseSoliders.end()) return;
    // With slots [5, 1000], index 2 and id 7 append to give [5, 1000, 7], and the partition then
    // makes it [5, 7, 1000]. A negative index appends too.
    if (index >= 0 && static_cast<size_t>(index) < chooseSoliders.size())
        chooseSoliders[static_cast<size_t>(index)] = id;
    else
        chooseSoliders.push_back(id);
    // The sign-in soldier keeps the last slot.
    std::stable_partition(chooseSoliders.begin(), chooseSoliders.end(),
                          [](int32_t s) { return s != kSignInSolider; });
    SetDataDirty();
}

void SolidersSaveDatas::UnlockAllChoose() {
    unlockAll = true;
    SetDataDirty();
}

void SolidersSaveDatas::OnDataLoadFinish() {
    SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder);
    InitDatas();
}

void SolidersSaveDatas::Append(const TDSoldiersConfig& row) {
    SolidersSaveData& entry = saveDatas.emplace_back();
    entry.Init(row);
    // The map holds an index rather than a pointer, since growing the vector can move its entries.
    m_DataMap.try_emplace(entry.id, saveDatas.size() - 1);
}

void SolidersSaveDatas::InitDatas() {
    m_DataMap.clear();
    const auto& rows = TDSoldiersConfigTable::dataList();
    if (!saveDatas.empty()) {
        for (size_t i = 0; i < saveDatas.size(); ++i) {
            saveDatas[i].SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder);
            // A repeated id (an edited file) keeps its first entry findable.
            m_DataMap.try_emplace(saveDatas[i].id, i);
        }
        // A list as long as the table, or longer, is left as it is.
        if (saveDatas.size() < rows.size())
            for (const auto& row : rows)
                if (!m_DataMap.contains(row->iD())) Append(*row);
    } else {
        for (const auto& row : rows) Append(*row);
    }
    // Looks at the first three entries only, so a locked one among them gives fewer slots.
    if (chooseSoliders.empty())
        for (size_t i = 0; i < std::min<size_t>(3, saveDatas.size()); ++i)
            if (saveDatas[i].isUnlock) chooseSoliders.push_back(saveDatas[i].id);
    SetDataDirty();
}

}  // namespace Tambro::Game
