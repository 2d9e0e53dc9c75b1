/*
 * Applies changes to the player's record and keeps its derived state in step. A coin change goes
 * through SetCoins, which updates the saved text and the cached big integer together; the
 * operation then marks the record dirty, refreshes analytics and sends the event, so listeners
 * already see the new balance. OnDataLoadFinish must run before play, because it parses the coins,
 * completes the soldier entries and clamps the level. Calls to the gameplay side are skipped when
 * none is installed.
 */
#include "game/flow/save/GameData.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "framework/core/log/Log.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/tables/Define.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "game/flow/tables/TDStage.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "framework/core/time/CustomExtensionsTime.h"

namespace Tambro::Game {

using Ostra::BigInteger;

GameData::GameData() { SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder); }

BigInteger GameData::ParseCoins() const {
    if (!strCoins.has_value()) throw std::invalid_argument("strCoins is absent");
    try {
        return BigInteger(strCoins.view(), 10);
    } catch (const std::exception&) {
        // Every parse failure leaves as one exception type, with the text quoted so that the log
        // can show what was stored.
        throw std::invalid_argument("strCoins \"" + std::string(strCoins.view()) + "\" is no decimal number");
    }
}

const BigInteger& GameData::GetCoins() {
    if (!m_Coins) m_Coins = ParseCoins();
    return *m_Coins;
}

void GameData::SetCoins(BigInteger coins) {
    // The text is taken before the move, since the moved-from value could no longer be printed.
    strCoins = coins.ToString();
    m_Coins = std::move(coins);
}

void GameData::SendPropInfo(bool updateImmediately) {
    if (updateImmediately) Ostra::EventSystem::S().Send(EventID::OnUpdatePropInfo);
    else Ostra::EventSystem::S().Send(EventID::OnUpdatePropInfo, {Hostrun::Boxed(1)});
}

void GameData::RefreshAnalysis() {
    if (IRecordGameplay* gameplay = PlayerInfoMgr::gameplay()) gameplay->ResetCommomAnalysisData();
}

bool GameData::AddCoin(const BigInteger& amount, bool updateImmediately) {
    if (amount.IsNegative()) return false;
    SetCoins(GetCoins() + amount);
    SetDataDirty();
    RefreshAnalysis();
    SendPropInfo(updateImmediately);
    return true;
}

bool GameData::UseCoin(const BigInteger& amount) {
    // Spending exactly the balance is allowed and leaves 0; the balance can't go below that.
    if (amount.IsNegative() || amount > GetCoins()) return false;
    SetCoins(GetCoins() - amount);
    SetDataDirty();
    RefreshAnalysis();
    SendPropInfo(true);
    return true;
}

bool GameData::AddDiamond(int32_t n) {
    if (n <= 0) return false;
    diamondCounts += n;
    SetDataDirty();
    RefreshAnalysis();
    SendPropInfo(true);
    return true;
}

bool GameData::UseDiamond(int32_t n) {
    if (n <= 0 || n > diamondCounts) return false;
    diamondCounts -= n;
    SetDataDirty();
    RefreshAnalysis();
    SendPropInfo(true);
    return true;
}

// The floor of 1 also keeps std::clamp valid: an empty table would give -1, and an upper bound
// below the lower one is undefined behaviour.
int32_t GameData::MaxLevel() { return std::max(1, TDLevelConfigTable::count() - 1); }

void GameData::AddLevel() {
    const int32_t stage = curStage;
    const TDStage* row = TDStageTable::GetData(stage);
    const int32_t start = row ? row->level() : 0;
    const int32_t next = TDStageTable::GetNextStageNeedLevel(stage);
    IRecordGameplay* gameplay = PlayerInfoMgr::gameplay();
    if (gameplay) {
        // Progress uses the level just won, before it is raised. With start 0 and next 10, winning
        // level 9 gives 9/11; the added 1 is there because the stage changes only above 10. -1
        // means that no further stage exists.
        if (next == -1)
            gameplay->SetLastStageProgressValue(1);
        else
            gameplay->SetLastStageProgressValue(static_cast<float>(currentLevel - start) /
                                                static_cast<float>(next - start + 1));
    }
    currentLevel = std::clamp(currentLevel + 1, 1, MaxLevel());
    // The stage check must stay: at the last stage next is -1, which any level exceeds.
    if (stage < TDStageTable::MaxStageNum() && currentLevel > next) {
        if (gameplay) gameplay->SetCanPlayStageUpgradeAnim(true);
        AddStage();
    }
    RefreshAnalysis();
    SetDataDirty();
}

void GameData::AddStage() {
    curStage = std::min(curStage + 1, TDStageTable::MaxStageNum());
    SetDataDirty();
    // Runs even when the cap left the stage unchanged.
    if (IRecordGameplay* gameplay = PlayerInfoMgr::gameplay()) gameplay->CleanAndChooseNewStageSolider();
}

void GameData::SetEndlessLevel(int32_t level) {
    if (level <= endlessLevel) return;
    endlessLevel = level;
    SetDataDirty();
}

void GameData::AddAtkLevel() {
    ++atkLevel;
    SetDataDirty();
    RefreshAnalysis();
}

void GameData::AddHpLevel() {
    ++hpLevel;
    SetDataDirty();
    RefreshAnalysis();
}

void GameData::AddCountLevel() {
    ++countLevel;
    SetDataDirty();
    RefreshAnalysis();
}

void GameData::ResetDailyParams() {
    if (Ostra::CustomExtensions::CheckIsNewDay(Define::SIGN_DAY_KEY) <= 0) return;
    ++playDays;
    SetDataDirty();
}

void GameData::SetLastPlayTime(std::string_view time) {
    int64_t next = 0;
    if (!Hostrun::Text::TryParseInt64(time, next)) return;
    int64_t last = 0;
    // A stored text that does not read as a number gives way to any time.
    if (Hostrun::Text::TryParseInt64(lastPlayTimeString, last) && next <= last) return;
    // Writes the parsed number back, not the caller's text, so the stored form is uniform.
    lastPlayTimeString = std::to_string(next);
    SetDataDirty();
}

void GameData::SignToday(int64_t localTicks) {
    ++curSignDay;
    lastSignDateString = std::to_string(localTicks);
    SetDataDirty();
}

void GameData::GetAtk50() {
    isAtk50Get = true;
    SetDataDirty();
}

void GameData::GetHp50() {
    isHp50Get = true;
    SetDataDirty();
}

void GameData::Get1MoreSolider() {
    is1MoreSoliderGet = true;
    SetDataDirty();
}

void GameData::InitWithEmptyData() {
    Ostra::Log::w("InitWithEmptyData");
    // ParseCoins throws on an empty text, so a digit must be in place before the next line.
    if (strCoins.empty()) strCoins = "0";
    m_Coins = ParseCoins();
    solidersDatas = SolidersSaveDatas();
    isNewPlayer = true;
}

void GameData::OnDataLoadFinish() {
    SetDirtyRecorder(&PlayerInfoMgr::dataDirtyRecorder);
    // Throws on a bad text before anything below has touched the record.
    m_Coins = ParseCoins();
    solidersDatas.OnDataLoadFinish();
    IRecordGameplay* gameplay = PlayerInfoMgr::gameplay();
    if (savedUtcOffset == kUtcOffsetNotTaken) {
        // Whole hours, cut toward zero: +5:30 gives 5, -3:30 gives -3.
        const int64_t offset = Hostrun::LocalOffsetTicks(Hostrun::UtcNowTicks());
        savedUtcOffset = static_cast<int32_t>(offset / Hostrun::kTicksPerHour);
        if (gameplay) gameplay->CleanAndChooseNewStageSolider();
    }
    // Must follow the stage choice above, which would otherwise overwrite these slots.
    if (isNewPlayer)
        solidersDatas.chooseSoliders.assign(std::begin(kFirstPlaySoliders), std::end(kFirstPlaySoliders));
    if (gameplay && gameplay->isTesting()) {
        curSignDay = 7;
        isAtk50Get = true;
        isHp50Get = true;
        is1MoreSoliderGet = true;
        AddCoin(kTestingCoins, true);
    }
    // The table may hold fewer levels than when the file was saved: a stored 25 with 10 playable
    // levels becomes 10.
    currentLevel = std::clamp(currentLevel, 1, MaxLevel());
    SetDataDirty();
}

}  // namespace Tambro::Game
