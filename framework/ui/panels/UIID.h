#pragma once
// UI ids: every panel and sub-page template is known by a plain 32-bit
// integer. The game defines its own ids (0 and up); the framework's start at
// 100000 and the SDK layers' at 200000. Operations that take a UI id take an
// AnyUIID, so an integer and a value of any enumeration both serve.
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Ostra {

// Each id space is listed once, name and value: the enumeration and its
// names (EnumName, the name tables) are made from the list, so that what
// names the ids cannot drift from the ids.
#define OSTRA_ENGINE_UI_MEMBERS(X)  \
    X(Engine, 100000)               \
    X(FloatMessagePanel, 100001)    \
    X(LightMessagePanel, 100002)    \
    X(MsgBoxPanel, 100003)          \
    X(TransitionPanel, 100004)      \
    X(HighlightMaskPanel, 100005)   \
    X(GuideHandPanel, 100006)       \
    X(GuidePanel, 100007)           \
    X(MaskPanel, 100008)            \
    X(ColorFadeTransition, 100009)  \
    X(ExitPanel, 100010)            \
    X(RatePanel, 100011)

#define OSTRA_SDK_UI_MEMBERS(X)       \
    X(MIN, 200000)                    \
    X(AdTestPanel, 200001)            \
    X(FBTestPanel, 200002)            \
    X(NativeBannerTestPanel, 200003)  \
    X(AdDisplayer, 200004)            \
    X(NativeAdPanel, 200005)          \
    X(FBLoginPanel, 200006)           \
    X(FBLogoutPanel, 200007)          \
    X(FBPlayerInfoPanel, 200008)      \
    X(FBRankPanel, 200009)            \
    X(CrossExtensionPanel, 200010)    \
    X(NativeAdHandlerPanel, 200011)   \
    X(PromotePanel, 200013)           \
    X(VideoADPanel, 200014)

#define OSTRA_UI_ENUM_MEMBER(name, value) name = value,
#define OSTRA_UI_NAMED_MEMBER(name, value) {#name, value},

enum class EngineUI : int32_t { OSTRA_ENGINE_UI_MEMBERS(OSTRA_UI_ENUM_MEMBER) };
enum class SDKUI : int32_t { OSTRA_SDK_UI_MEMBERS(OSTRA_UI_ENUM_MEMBER) };

// A member's name and value.
struct UIIDName {
    std::string_view name;
    int32_t value;
};

// Every member, in declaration order.
inline constexpr UIIDName kEngineUINames[] = {OSTRA_ENGINE_UI_MEMBERS(OSTRA_UI_NAMED_MEMBER)};
inline constexpr UIIDName kSDKUINames[] = {OSTRA_SDK_UI_MEMBERS(OSTRA_UI_NAMED_MEMBER)};

#undef OSTRA_UI_ENUM_MEMBER
#undef OSTRA_UI_NAMED_MEMBER

// Empty for a value that is no member.
constexpr std::string_view EnumName(EngineUI id) {
    for (const UIIDName& m : kEngineUINames)
        if (m.value == static_cast<int32_t>(id)) return m.name;
    return {};
}
constexpr std::string_view EnumName(SDKUI id) {
    for (const UIIDName& m : kSDKUINames)
        if (m.value == static_cast<int32_t>(id)) return m.name;
    return {};
}

// A UI id as the operations take it: an integer, or any enumeration's value.
class AnyUIID {
public:
    constexpr AnyUIID(int32_t id) : m_ID(id) {}
    template <class E>
        requires std::is_enum_v<E>
    constexpr AnyUIID(E id) : m_ID(static_cast<int32_t>(id)) {}
    constexpr operator int32_t() const { return m_ID; }
    constexpr int32_t value() const { return m_ID; }

private:
    int32_t m_ID;
};

}  // namespace Ostra
