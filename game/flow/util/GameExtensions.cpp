/*
 * Picks an index by weight, shares the game, and answers small questions about text, time, angles
 * and the scene tree. The weighted pick adds the weights up twice, once for the range of the draw
 * and once to find the interval it fell in, so both steps must see the same weights. Sharing
 * depends on two file-level values, the installed services and an optional page address, which
 * stay as set until their setters run again. Dates and arguments that can't be read throw, while
 * the text form of the seconds answers -1.
 */
#include "game/flow/util/GameExtensions.h"

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/device/Device.h"
#include "framework/core/extensions/CustomExtensionsScene.h"
#include "framework/core/math/RandomHelper.h"
#include "platform/text/DateTime.h"
#include "platform/text/Text.h"
#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/core/time/TimeHelper.h"

namespace Tambro::Game {

namespace {

using Hostrun::Scenit;
using Hostrun::Vec3;

// Running sums in 64 bits: weights from a table may add up past 32 bits.
std::vector<int64_t> RunningSums(std::span<const int32_t> weights) {
    std::vector<int64_t> sums(weights.begin(), weights.end());
    // Weights 10, 30, 60 become 10, 40, 100; starting at the second entry leaves an empty or
    // single list as it is.
    for (size_t i = 1; i < sums.size(); ++i) sums[i] += sums[i - 1];
    return sums;
}

constexpr float kRad2Deg = 57.29578f;

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Borrowed, not owned: whoever installs the services must clear this before destroying them.
IShareServices* s_ShareServices = nullptr;
std::optional<std::string> s_StorePageUrl;

bool IsArgument(int32_t id, std::span<const Hostrun::Boxed> args, size_t index) {
    if (args.size() <= index) return false;
    const std::string text = args[index].ToString();
    int32_t value = 0;
    if (!Hostrun::Text::TryParseInt32(text, value))
        throw std::invalid_argument("the argument \"" + text + "\" is not an integer");
    return value == id;
}

// Within the calendar, so that a difference of two always fits.
bool IsDateTicks(int64_t ticks) { return ticks >= 0 && ticks <= Hostrun::kMaxDateTicks; }

Scenit* FindContaining(Scenit* parent, const std::string& lowerName) {
    for (const auto& child : parent->children()) {
        if (Hostrun::Text::AsciiToLower(child->name()).find(lowerName) != std::string::npos) return child.get();
        if (Scenit* found = FindContaining(child.get(), lowerName)) return found;
    }
    return nullptr;
}

}  // namespace

int32_t GameExtensions::IndexOfDraw(std::span<const int32_t> weights, int64_t r) {
    const std::vector<int64_t> s = RunningSums(weights);
    if (s.empty() || r < s[0]) return 0;
    // A weight of 0 repeats the sum before it, so its interval is empty and it is not picked:
    // weights 10, 0, 5 give sums 10, 10, 15, and a draw of 10 lands on index 2.
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] <= r && r < s[i]) return static_cast<int32_t>(i);
    return 0;
}

int32_t GameExtensions::RandomByWeight(std::span<const int32_t> weights, int32_t maxIndex) {
    if (weights.size() < 2) return maxIndex;
    const int64_t total = RunningSums(weights).back();
    // Also a total of 0 or less steps the shared sequence (and draws 0).
    const int64_t r = Ostra::RandomHelper::Range(int64_t{0}, total);
    return IndexOfDraw(weights, r);
}

void GameExtensions::ShareGame() {
    if (!s_ShareServices) return;
    s_ShareServices->CustomEvent(Define::EVT_SHARE);
    s_ShareServices->ShareTextWithURL("Let's play!", "Such a Funny Game!", storePageUrl());
}

void GameExtensions::SetShareServices(IShareServices* services) { s_ShareServices = services; }
IShareServices* GameExtensions::shareServices() { return s_ShareServices; }

std::string GameExtensions::storePageUrl() {
    if (s_StorePageUrl) return *s_StorePageUrl;
    return "https://play.google.com/store/apps/details?id=" + Hostrun::Device::applicationIdentifier();
}
void GameExtensions::SetStorePageUrl(std::optional<std::string> url) { s_StorePageUrl = std::move(url); }

std::string GameExtensions::GetMaskImg(std::string_view name) { return std::string(name) + "_h"; }

float GameExtensions::AngleSigned(Vec3 a, Vec3 b, Vec3 n) {
    // The cross product along n gives the sine part and the dot product the cosine part, both
    // scaled by the lengths of a and b, which therefore cancel. The length of n does not cancel,
    // so n should be a unit vector.
    return std::atan2(Dot(n, Cross(a, b)), Dot(a, b)) * kRad2Deg;
}

GameExtensions::Fraction GameExtensions::dicimalToFraction(float value) {
    const std::string text = Hostrun::Text::ToString(value);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return {text, "1"};
    // A float's shortest text has at most 13 decimals here (from 1E-04 on it
    // takes an exponent), so the denominator fits.
    int64_t denominator = 1;
    for (size_t i = dot + 1; i < text.size(); ++i) denominator *= 10;
    // Rounding removes the float's binary error: 0.1f times 10 is slightly above 1 as a double.
    // For 0.25 this gives 25 over 100, and the divisor 25 reduces it to 1 over 4.
    const auto numerator = static_cast<int64_t>(Hostrun::Text::RoundHalfEven(static_cast<double>(value) * denominator));
    const int64_t divisor = std::gcd(numerator, denominator);
    return {std::to_string(numerator / divisor), std::to_string(denominator / divisor)};
}

bool GameExtensions::IsSameEntity(int32_t id, std::span<const Hostrun::Boxed> args) { return IsArgument(id, args, 0); }
bool GameExtensions::IsSameTargetEntity(int32_t id, std::span<const Hostrun::Boxed> args) {
    return IsArgument(id, args, 1);
}

int32_t GameExtensions::GetDaysPass(std::string_view dateText) {
    const int64_t date = Ostra::CustomExtensions::detail::ParseStoredDate(dateText);
    if (date < 0) throw std::invalid_argument("the text \"" + std::string(dateText) + "\" is not a date");
    return static_cast<int32_t>(std::llabs((Ostra::TimeHelper::Now() - date) / Hostrun::kTicksPerDay));
}

int64_t GameExtensions::GetSecondsPass(std::string_view oldTicks, std::string_view newTicks) {
    int64_t older = 0, newer = 0;
    // Both range checks happen here, so a bad text ends in -1 and the throw of the tick form is
    // not reached.
    if (!Hostrun::Text::TryParseInt64(oldTicks, older) || !Hostrun::Text::TryParseInt64(newTicks, newer) ||
        !IsDateTicks(older) || !IsDateTicks(newer))
        return -1;
    return GetSecondsPass(older, newer);
}

int64_t GameExtensions::GetSecondsPass(int64_t oldTicks, int64_t newTicks) {
    if (!IsDateTicks(oldTicks) || !IsDateTicks(newTicks))
        throw std::out_of_range("GameExtensions::GetSecondsPass: ticks outside the calendar");
    return (oldTicks - newTicks) / Hostrun::kTicksPerSecond;
}

Scenit* GameExtensions::FindAllChild(Scenit* parent, std::string_view name) {
    return Ostra::CustomExtensions::FindFunc(parent, name);
}

Scenit* GameExtensions::FindAllChildIndexOfName(Scenit* parent, std::string_view name) {
    return parent ? FindContaining(parent, Hostrun::Text::AsciiToLower(std::string(name))) : nullptr;
}

Vec3 GameExtensions::LookAt2D(const Scenit& from, Vec3 to) {
    const Vec3 p = from.position();
    const float z = from.eulerAngles().z;
    // atan2 measures from the x axis while the node points up, hence the 90; taking z off leaves
    // the turn still needed. With z at 90 and the point to the left, 180 - 90 - 90 is 0.
    float d = std::atan2(to.y - p.y, to.x - p.x) * kRad2Deg - 90 - z;
    if (d > 180) d -= 360;
    // Adding the turn to the present heading makes the result an absolute angle to set, not a step
    // to add.
    return {0, 0, z + d};
}

}  // namespace Tambro::Game
