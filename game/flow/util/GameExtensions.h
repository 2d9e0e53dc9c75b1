#pragma once
// The game's conveniences: the weighted pick behind the level box, random
// entries of maps, sharing the game, and small text, time, geometry, scene
// and animator operations. Only the weighted pick has a caller.
//
// Random sources: the weighted pick draws from the framework's shared
// generator (RandomHelper), so it advances the battle's random sequence; the
// map picks take a fresh clock-seeded generator each and move nothing.
// Main thread only.
#include <algorithm>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Scenit.h"
#include "game/flow/tables/Define.h"
#include "game/flow/util/IShareServices.h"

namespace Tambro::Game {

// A camera that maps world positions to viewport positions and back (the
// engine's camera has both).
template <class C>
concept ViewportCamera = requires(const C& c, Hostrun::Vec3 v) {
    { c.WorldToViewportPoint(v) } -> std::convertible_to<Hostrun::Vec3>;
    { c.ViewportToWorldPoint(v) } -> std::convertible_to<Hostrun::Vec3>;
};

// An animator driven by named boolean parameters and a playback speed.
template <class A>
concept BoolParameterAnimator = requires(A& a, std::string_view name, bool on, float speed) {
    a.SetBool(name, on);
    a.SetSpeed(speed);
};

class GameExtensions {
public:
    GameExtensions() = delete;

    // An index drawn in proportion to the weights: with 10, 30, 60 the draws
    // 0..9 give 0, 10..39 give 1 and 40..99 give 2. Fewer than two weights
    // give `maxIndex` without a draw; weights that add up to 0 or less give 0.
    static int32_t RandomByWeight(std::span<const int32_t> weights, int32_t maxIndex);
    // The same with the draw given: r in 0 .. total - 1.
    static int32_t IndexOfDraw(std::span<const int32_t> weights, int64_t r);

    // The value of one entry, its key chosen uniformly; an empty map throws
    // std::out_of_range.
    template <class Map>
    static typename Map::mapped_type RandomValue(const Map& dict) {
        if (dict.empty()) throw std::out_of_range("GameExtensions::RandomValue: an empty map");
        std::mt19937 rng = FreshGenerator();
        return std::next(dict.begin(), Draw(rng, dict.size()))->second;
    }
    // A new map of min(count, size) distinct entries, keys drawn uniformly
    // until enough distinct ones came, in the order drawn where the map
    // keeps one.
    template <class Map>
    static Map RandomValues(const Map& dict, int32_t count) {
        Map out;
        if (count <= 0) return out;
        const size_t wanted = std::min(dict.size(), static_cast<size_t>(count));
        std::mt19937 rng = FreshGenerator();
        while (out.size() < wanted) {
            auto it = std::next(dict.begin(), Draw(rng, dict.size()));
            if (out.find(it->first) == out.end()) out.insert(*it);
        }
        return out;
    }

    // Sends the analytics event "ShareGameLink" and shares "Let's play!" and
    // "Such a Funny Game!" with the store page's address, through the
    // installed services; nothing when none are installed.
    static void ShareGame();
    static void SetShareServices(IShareServices* services);
    static IShareServices* shareServices();
    // The store page's web address: a setting, by default the store page of
    // this application's identifier; nullopt puts the default back.
    static std::string storePageUrl();
    static void SetStorePageUrl(std::optional<std::string> url);

    // The name with "_h" after it.
    static std::string GetMaskImg(std::string_view name);

    // Degrees from a to b about the axis n, signed by the side of n.
    static float AngleSigned(Hostrun::Vec3 a, Hostrun::Vec3 b, Hostrun::Vec3 n);

    struct Fraction {
        std::string numerator, denominator;
        friend bool operator==(const Fraction&, const Fraction&) = default;
    };
    // A non-negative value as a reduced fraction of texts: 0.25 gives 1 and
    // 4, 3 gives 3 and 1. The denominator is 10 to the number of decimals of
    // the value's shortest text; a value written with an exponent ("1E-05")
    // is its whole text over 1.
    static Fraction dicimalToFraction(float value);

    // Whether the first (IsSameEntity) or second (IsSameTargetEntity)
    // argument, read as an integer, is `id`; false when there is no such
    // argument. An argument whose text is no integer throws
    // std::invalid_argument.
    static bool IsSameEntity(int32_t id, std::span<const Hostrun::Boxed> args);
    static bool IsSameTargetEntity(int32_t id, std::span<const Hostrun::Boxed> args);

    // Whole days between the date of the text and today (local clock), never
    // negative. The text is a date as the framework writes and reads them
    // (the invariant "MM/dd/yyyy", else the short date of the environment's
    // culture); another text throws std::invalid_argument.
    static int32_t GetDaysPass(std::string_view dateText);
    // (old - new) in whole seconds, cut toward zero; -1 when either text is
    // not a decimal tick count within the calendar. Ticks outside it throw
    // std::out_of_range.
    static int64_t GetSecondsPass(std::string_view oldTicks, std::string_view newTicks);
    static int64_t GetSecondsPass(int64_t oldTicks, int64_t newTicks);

    // The child at `name` (a name or an "a/b" path) under `parent`, else the
    // first found by the same search in each child's subtree in child order;
    // null when none. Inactive scenits count.
    static Hostrun::Scenit* FindAllChild(Hostrun::Scenit* parent, std::string_view name);
    // Depth first below `parent`, children in order, each tested before its
    // own subtree: the first whose name contains `name`, ASCII letters
    // compared without case. Inactive scenits count; null when none.
    static Hostrun::Scenit* FindAllChildIndexOfName(Hostrun::Scenit* parent, std::string_view name);

    // Euler angles (0, 0, z) that turn `from`, pointing up, towards the
    // point `to` in the plane.
    static Hostrun::Vec3 LookAt2D(const Hostrun::Scenit& from, Hostrun::Vec3 to);

    // Puts `target` where the scene position shows through the scene
    // camera's viewport into the UI camera's world, then its local z to 0,
    // then adds `offset` to its local position.
    template <ViewportCamera SceneCamera, ViewportCamera UiCamera>
    static void ScenePosition2UIPosition(const SceneCamera& sceneCamera, const UiCamera& uiCamera,
                                         Hostrun::Vec3 position, Hostrun::Scenit* target, Hostrun::Vec3 offset = {}) {
        if (!target) return;
        target->SetPosition(uiCamera.ViewportToWorldPoint(sceneCamera.WorldToViewportPoint(position)));
        Hostrun::Vec3 local = target->localPosition();
        local.z = 0;
        target->SetLocalPosition(local + offset);
    }

    // Sets the animator's boolean parameter of every state's name, true for
    // `state` alone, then its speed.
    template <BoolParameterAnimator Animator>
    static void ChangeRoleAnimatorState(Animator& animator, Define::RoleAnimState state, float speed) {
        SetOnly(animator, state, speed);
    }
    template <BoolParameterAnimator Animator>
    static void ChangeWeaponAnimatorState(Animator& animator, Define::WeaponAnimState state, float speed) {
        SetOnly(animator, state, speed);
    }

private:
    static std::mt19937 FreshGenerator() {
        return std::mt19937(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    static std::ptrdiff_t Draw(std::mt19937& rng, size_t size) {
        return static_cast<std::ptrdiff_t>(std::uniform_int_distribution<size_t>(0, size - 1)(rng));
    }
    template <class Animator, class State>
    static void SetOnly(Animator& animator, State state, float speed) {
        for (const auto& member : EnumMembers(state)) animator.SetBool(member.name, member.value == state);
        animator.SetSpeed(speed);
    }
};

}  // namespace Tambro::Game
