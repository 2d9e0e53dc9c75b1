#pragma once
// The keys of the constant table ("config/const.txt") by number, for its
// index (TDConstTable::InitArrays). Only SOUND_DEFAULT_BUTTON is read.
#include <array>
#include <cstdint>

#include "framework/data/tables/TDConst.h"

namespace Tambro::Game {

enum class ConstType : int32_t {
    SOUND_DEFAULT_BUTTON = 0,
    SOUND_MAINBGM = 1,
    GAME_TIP_COST = 2,
    SUPPLY_AD_REWARD_COINS = 3,
    SOUND_GAIN_COIN = 4,
    SOUND_CANCEL = 5,
    DEFAULT_DAILY_COIN = 6,
    DEFAULT_DAILY_DOUBLE = 7,
    MAX = 8,
};

inline constexpr std::array<Ostra::EnumMember, 9> kConstTypeMembers = {{
    {0, "SOUND_DEFAULT_BUTTON"},
    {1, "SOUND_MAINBGM"},
    {2, "GAME_TIP_COST"},
    {3, "SUPPLY_AD_REWARD_COINS"},
    {4, "SOUND_GAIN_COIN"},
    {5, "SOUND_CANCEL"},
    {6, "DEFAULT_DAILY_COIN"},
    {7, "DEFAULT_DAILY_DOUBLE"},
    {8, "MAX"},
}};

}  // namespace Tambro::Game
