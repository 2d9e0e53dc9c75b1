#pragma once
// Game-wide constants and the animator state names. Only a few are read:
// SIGN_DAY_KEY (the day check of the save record), LONG_SCREEN_OFFSET_TOP
// (the tall-screen fit), EVT_SHARE (the share routine) and
// AD_PLACEMENT_REWARD, which is the text the framework's ad shortcut looks
// for in a placement id to tell a rewarded one.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "framework/core/extensions/CustomExtensionsText.h"

namespace Tambro::Game {

class Define {
public:
    Define() = delete;

    static constexpr std::string_view FIRST_BONUS = "first_bonus";
    static constexpr std::string_view SOUND_DEFAULT_SOUND = "Click";
    static constexpr int32_t LONG_SCREEN_OFFSET_TOP = 60;
    static constexpr int32_t LONG_SCREEN_OFFSET_BOTTOM = 15;
    static constexpr std::string_view START_GAME = "StartGaming";
    static constexpr std::string_view BUZZ_STATE = "Buzz_State";
    static constexpr std::string_view SHAKE_STATE = "Shake_State";
    static constexpr std::string_view EVT_SHARE = "ShareGameLink";
    static constexpr std::string_view AD_PLACEMENT_REWARD = "MainReward";
    static constexpr std::string_view AD_PLACEMENT_INTER = "MainInter";
    static constexpr std::string_view AD_PLACEMENT_LEVEL_VURERIR = "LevelVurErir";
    static constexpr std::string_view AD_PLACEMENT_INFO_VURERIR = "InfoVurErir";
    static constexpr std::string_view AD_PLACEMENT_FAIL_VURERIR = "FailVurErir";
    static constexpr std::string_view AD_PLACEMENT_RED_VURERIR = "RedVurErir";
    static constexpr std::string_view AD_PLACEMENT_FAKE_RED_VURERIR = "FakeRedVurErir";
    static constexpr std::string_view AD_PLACEMENT_FAKE_LEVEL_VURERIR = "FakeLevelVurErir";
    static constexpr std::string_view AD_PLACEMENT_ACT_VURERIR = "ActVurErir";
    static constexpr std::string_view SIGN_DAY_KEY = "Gameplay_StartDate";

    // Animator states, switched by their names.
    enum class RoleAnimState : int32_t {
        None = 0,
        Idle = 1,
        Fire = 2,
        Reload = 3,
        Move = 4,
        Attack = 5,
        Hit = 6,
        Death = 7,
        Clothes = 8,
        IdleEmpty = 9,
        MoveEmpty = 10,
        Weapon = 11,
    };
    enum class WeaponAnimState : int32_t { None = 0, Fire = 1, Reload = 2 };
};

// The animator parameter names of the states, in value order.
inline std::span<const Ostra::CustomExtensions::EnumMember<Define::RoleAnimState>> EnumMembers(Define::RoleAnimState) {
    using S = Define::RoleAnimState;
    static constexpr std::array<Ostra::CustomExtensions::EnumMember<S>, 12> members = {{
        {S::None, "None"}, {S::Idle, "Idle"}, {S::Fire, "Fire"}, {S::Reload, "Reload"},
        {S::Move, "Move"}, {S::Attack, "Attack"}, {S::Hit, "Hit"}, {S::Death, "Death"},
        {S::Clothes, "Clothes"}, {S::IdleEmpty, "IdleEmpty"}, {S::MoveEmpty, "MoveEmpty"}, {S::Weapon, "Weapon"},
    }};
    return members;
}
inline std::span<const Ostra::CustomExtensions::EnumMember<Define::WeaponAnimState>> EnumMembers(
    Define::WeaponAnimState) {
    using S = Define::WeaponAnimState;
    static constexpr std::array<Ostra::CustomExtensions::EnumMember<S>, 3> members = {{
        {S::None, "None"}, {S::Fire, "Fire"}, {S::Reload, "Reload"},
    }};
    return members;
}

}  // namespace Tambro::Game
