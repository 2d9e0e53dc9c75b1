/*
 * Turns an event key into its member name for the bus's messages, using a table indexed by the
 * key's number. The enum in the header and this table have to change together, because nothing but
 * their order links them.
 */
#include "game/flow/ids/EventID.h"

#include <array>

namespace Tambro::Game {

namespace {
// Position is the key's value, so a name inserted midway shifts every later one.
constexpr std::array<std::string_view, 39> kNames = {
    "OnPanelClose",        "OnLanguageTableSwitchFinish", "OnTaskAdd",          "ShowGuideLine",
    "AddWord",             "UnLockPicBtn",                "OnGuidePropertyComplete", "TaskStateChanged",
    "OnSceneLoaded",       "OnSuggestedBooster",          "DoGuideBooster",     "OnClickBoosterSuccess",
    "OnLevelEnd",          "OnClearSuccess",              "OnGuideLevelEnd",    "OnFindBooster",
    "UpdateExpGuide",      "OnLevelBegin",                "OnGuideGetButtonPosOver", "OnGuideGetButtonPos",
    "OnUpdatePropInfo",    "OnChooseNextSolider",         "OnGameOver",         "OnBasementHpChange",
    "OnPowerChange",       "OnCreateNewEnemy",            "OnAttackRole",       "OnSoliderDeath",
    "OnGameCompleted",     "OnChooseBarracksItem",        "OnCreateSolider",    "OnEndlessPassLevel",
    "OnEndlessGiveUp",     "OnDoublePower",               "OnKillAllEnemies",   "OnBasementDangers",
    "OnCreateAssistSolider", "OnTrialSolider",            "OnCloseLevelBox",
};
}  // namespace

std::string_view EnumName(EventID id) {
    // A negative key turns into a huge index, so the single bound below rejects both -1 and 39.
    const auto i = static_cast<size_t>(static_cast<int32_t>(id));
    return i < kNames.size() ? kNames[i] : std::string_view();
}

}  // namespace Tambro::Game
