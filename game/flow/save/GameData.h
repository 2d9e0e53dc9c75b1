#pragma once
// The player's save record: levels, coins, upgrade levels, stage, sign-in
// state, bonus flags and the soldiers' entries. One typed save file, held by
// PlayerInfoMgr and reached through PlayerInfoMgr::data().
//
// The battle and the screens read the fields directly and change the record
// through the operations below, which mark it dirty (one flag for the whole
// record) and send OnUpdatePropInfo when coins or diamonds change; the
// handler writes it only when dirty. Coins live as a big integer beside
// their saved decimal text strCoins, which every change rewrites.
//
// Loading reads LevelConfig and SoldiersConfig: the tables must be loaded
// first. A record whose strCoins is absent or no decimal number fails its
// load step, and the handler starts a fresh record. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/bigint/BigInteger.h"
#include "game/flow/save/OptionalText.h"
#include "game/flow/save/SolidersSaveDatas.h"
#include "framework/data/saves/DataDirtyHandler.h"
#include "framework/data/saves/SaveJson.h"

namespace Tambro::Game {

class GameData : public Ostra::IDataClass {
public:
    // savedUtcOffset before the first load has taken the device's offset.
    static constexpr int32_t kUtcOffsetNotTaken = 10086;
    // The soldiers of the first-play battle: a new player's slots.
    static constexpr int32_t kFirstPlaySoliders[] = {41, 42, 43, 44, 45, 46, 47};
    // Coins given at every load of a testing build.
    static constexpr int32_t kTestingCoins = 100000;

    GameData();

    // Milliseconds since 1970 by the local clock at the last play-time
    // record, in decimal; only moves forward.
    std::string lastPlayTimeString = "0";
    // LevelConfig id of the next level, kept in [1, count - 1].
    int32_t currentLevel = 1;
    // Best endless level reached.
    int32_t endlessLevel = 1;
    // Calendar days on which the game was played.
    int32_t playDays = 0;
    OptionalText strCoins;
    int32_t diamondCounts = 0;
    int32_t atkLevel = 1;
    int32_t hpLevel = 1;
    int32_t countLevel = 1;
    SolidersSaveDatas solidersDatas;
    int32_t curStage = 1;
    // Sign-in days collected, 0 to 7; above 6 the sign-in is over.
    int32_t curSignDay = 0;
    // Local date-time ticks of the last collected sign-in day, in decimal.
    OptionalText lastSignDateString;
    // Whole hours of the device's UTC offset, taken at the first load.
    int32_t savedUtcOffset = kUtcOffsetNotTaken;
    bool isAtk50Get = false;
    bool isNewPlayer = true;
    bool isHp50Get = false;
    bool is1MoreSoliderGet = false;

    // The coins; rebuilt from strCoins when unset (throws for a bad text).
    const Ostra::BigInteger& GetCoins();
    // False for a negative amount, and nothing changes. Otherwise adds
    // (0 included) and sends OnUpdatePropInfo: without arguments when
    // `updateImmediately`, else with [1] (the coin bar flies coins first).
    bool AddCoin(const Ostra::BigInteger& amount, bool updateImmediately);
    // False for a negative amount or one above the coins.
    bool UseCoin(const Ostra::BigInteger& amount);
    int32_t GetDiamond() const { return diamondCounts; }
    // Both refuse n <= 0; UseDiamond also n above the diamonds.
    bool AddDiamond(int32_t n);
    bool UseDiamond(int32_t n);

    // After a won normal battle: stage progress, next level (clamped),
    // and the next stage when the level passed its threshold.
    void AddLevel();
    // Next stage, capped at the last; the slots take its soldiers.
    void AddStage();
    // Kept only when above the best.
    void SetEndlessLevel(int32_t level);
    void AddAtkLevel();
    void AddHpLevel();
    void AddCountLevel();
    // One more play day when the stored day ("Gameplay_StartDate") changed.
    void ResetDailyParams();
    // Decimal milliseconds; kept only when later than the stored time.
    void SetLastPlayTime(std::string_view time);
    // One more sign-in day, collected at the local tick count `localTicks`.
    void SignToday(int64_t localTicks);
    void GetAtk50();
    void GetHp50();
    void Get1MoreSolider();
    void ResetData() { InitWithEmptyData(); }

    // The last playable level: LevelConfig count - 1, at least 1.
    static int32_t MaxLevel();

    void InitWithEmptyData() override;
    void OnDataLoadFinish() override;

    OSTRA_SAVED_MEMBERS(GameData, lastPlayTimeString, currentLevel, endlessLevel, playDays, strCoins, diamondCounts,
                        atkLevel, hpLevel, countLevel, solidersDatas, curStage, curSignDay, lastSignDateString,
                        savedUtcOffset, isAtk50Get, isNewPlayer, isHp50Get, is1MoreSoliderGet)

private:
    // strCoins as a big integer; throws std::invalid_argument when absent
    // or not a decimal number.
    Ostra::BigInteger ParseCoins() const;
    void SetCoins(Ostra::BigInteger coins);
    void SendPropInfo(bool updateImmediately);
    static void RefreshAnalysis();

    std::optional<Ostra::BigInteger> m_Coins;
};

}  // namespace Tambro::Game
