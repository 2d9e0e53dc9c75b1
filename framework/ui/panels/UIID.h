#pragma once
// UI ids: every panel and sub-page template is known by a plain 32-bit
// integer. The game defines its own ids (0 and up); the framework's start at
// 100000 and the SDK layers' at 200000. Operations that take a UI id take an
// AnyUIID, so an integer and a value of any enumeration both serve.
#include <cstdint>
#include <type_traits>

namespace Ostra {

enum class EngineUI : int32_t {
    Engine = 100000,
    FloatMessagePanel = 100001,
    LightMessagePanel = 100002,
    MsgBoxPanel = 100003,
    TransitionPanel = 100004,
    HighlightMaskPanel = 100005,
    GuideHandPanel = 100006,
    GuidePanel = 100007,
    MaskPanel = 100008,
    ColorFadeTransition = 100009,
    ExitPanel = 100010,
    RatePanel = 100011,
};

enum class SDKUI : int32_t {
    MIN = 200000,
    AdTestPanel = 200001,
    FBTestPanel = 200002,
    NativeBannerTestPanel = 200003,
    AdDisplayer = 200004,
    NativeAdPanel = 200005,
    FBLoginPanel = 200006,
    FBLogoutPanel = 200007,
    FBPlayerInfoPanel = 200008,
    FBRankPanel = 200009,
    CrossExtensionPanel = 200010,
    NativeAdHandlerPanel = 200011,
    PromotePanel = 200013,
    VideoADPanel = 200014,
};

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
