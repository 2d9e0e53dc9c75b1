#pragma once
// The game's keys on the framework's event bus. They share the bus with the
// framework's ids (from 1000000) and the SDK's (from 2000000), so they must
// stay within 0 to 38. Arguments go as an array of boxed values; the comment
// of each key says what its sender puts there (none: sent without arguments).
#include <cstdint>
#include <string_view>

namespace Tambro::Game {

enum class EventID : int32_t {
    OnPanelClose = 0,                 // never sent
    OnLanguageTableSwitchFinish = 1,  // none
    OnTaskAdd = 2,                    // never sent
    ShowGuideLine = 3,                // [bool true, parameter] at a step's start; [bool false] at its end
    AddWord = 4,                      // never sent
    UnLockPicBtn = 5,                 // never sent
    OnGuidePropertyComplete = 6,      // never sent
    TaskStateChanged = 7,             // never sent
    OnSceneLoaded = 8,                // none
    OnSuggestedBooster = 9,           // never sent
    DoGuideBooster = 10,              // none
    OnClickBoosterSuccess = 11,       // never sent
    OnLevelEnd = 12,                  // never sent
    OnClearSuccess = 13,              // never sent
    OnGuideLevelEnd = 14,             // never sent
    OnFindBooster = 15,               // never sent
    UpdateExpGuide = 16,              // never sent
    OnLevelBegin = 17,                // never sent
    OnGuideGetButtonPosOver = 18,     // never sent
    OnGuideGetButtonPos = 19,         // [bool, int32]
    OnUpdatePropInfo = 20,            // none; [int32 1] when a coin gain is not to be shown at once
    OnChooseNextSolider = 21,         // [int32 soldier id]
    OnGameOver = 22,                  // none
    OnBasementHpChange = 23,          // [int32 hp, int32 max hp]
    OnPowerChange = 24,               // [int32 power, int32 max power, int32 round, int32 last round]
    OnCreateNewEnemy = 25,            // [LevelEnemyInfo]
    OnAttackRole = 26,                // [int32 unit id hit, float attack]
    OnSoliderDeath = 27,              // [int32 unit id]
    OnGameCompleted = 28,             // none
    OnChooseBarracksItem = 29,        // [int32 soldier id]
    OnCreateSolider = 30,             // [int32 soldier id, int32 groups on the field, int32 group limit]
    OnEndlessPassLevel = 31,          // [int32 level row id]
    OnEndlessGiveUp = 32,             // none
    OnDoublePower = 33,               // none
    OnKillAllEnemies = 34,            // none
    OnBasementDangers = 35,           // none
    OnCreateAssistSolider = 36,       // [int32 soldier id, int32 count]
    OnTrialSolider = 37,              // [int32 soldier id]
    OnCloseLevelBox = 38,             // none
};

// The member's name, for the bus's messages; empty for a value that is no member.
std::string_view EnumName(EventID id);

}  // namespace Tambro::Game
