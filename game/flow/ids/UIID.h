#pragma once
// The game's panel ids and the panel registrations the game's UI data module
// hands to the panel registry at start-up. The framework's own panels use ids
// from 100000, the SDK's from 200000; the few of those the game registers
// appear in the lists below with their numbers.
//
// Two lists, registered at two moments: the logo and splash panels when the
// logo is shown (built-in resources, bundle mode off), every other panel at
// the module step of the start (bundle mode on). Ids 6, 10, 12 and 13 are in
// neither: opening them finds no registration.
#include <cstdint>
#include <span>
#include <string_view>

namespace Tambro::Game {

enum class UIID : int32_t {
    LogoPanel = 0,
    SplashPanel = 1,
    GuideWordsPanel = 2,
    LoadingPanel = 3,
    WorldUIPanel = 4,
    HomePanel = 5,
    MainPanel = 6,
    SettingPanel = 7,
    GuideButtonClickPanel = 8,
    TestGuidePanel = 9,
    TestGuideAlaphPanel = 10,
    MyGuideWordsPanel = 11,
    SimpleGuideHandPanel = 12,
    MyGuideUpgradeButtonPanel = 13,
    GamingPanel = 14,
    BarracksPanel = 15,
    ResultPanel = 16,
    ResultEndlessPanel = 17,
    GetFreeCoinPanel = 18,
    SoliderTipsPanel = 19,
    SignPanel = 20,
    OfflinePanel = 21,
    TopBasePanel = 22,
    NewPlayComicPanel = 23,
    LevelBoxPanel = 24,
};

// One registration: no panel class (the template names it), the resource
// name under the path prefix, single instance or not, how many closed
// instances to keep.
struct PanelRegistration {
    int32_t uiId;
    std::string_view resourceName;
    bool singleton;
    int32_t cacheCount;
};

class GamePanels {
public:
    GamePanels() = delete;

    // The format of every panel's and page's resource path.
    static constexpr std::string_view PREFIX_PATH = "Resources/UI/Panels/{0}";

    // Registered when the logo is shown, with bundle mode off.
    static std::span<const PanelRegistration> StaticPanels();
    // Registered by the UI data module, with bundle mode on, in this order.
    static std::span<const PanelRegistration> AllPanels();
};

}  // namespace Tambro::Game
