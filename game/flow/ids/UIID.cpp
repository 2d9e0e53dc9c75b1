/*
 * Holds the game's panel registrations as two constant tables and hands them out as read-only
 * views. Game panels take their number from the enum, while panels from the framework and SDK
 * ranges are written as plain numbers. An id may appear only once across both tables.
 */
#include "game/flow/ids/UIID.h"

namespace Tambro::Game {

namespace {

// A scoped enum does not convert to a number by itself, and the registration stores a plain int32.
constexpr int32_t Id(UIID id) { return static_cast<int32_t>(id); }

// Each name fills the {0} of PREFIX_PATH, so the first entry stands for
// "Resources/UI/Panels/LogoPanel/LogoPanel".
constexpr PanelRegistration kStaticPanels[] = {
    {Id(UIID::LogoPanel), "LogoPanel/LogoPanel", true, 0},
    {Id(UIID::SplashPanel), "LogoPanel/SplashPanel", true, 0},
};

// The last two values of a row are the single-instance flag and the number of closed instances
// kept: 200004 with false, 1 may be open more than once and keeps one closed instance, while
// HomePanel with true, 0 is single and keeps none.
constexpr PanelRegistration kAllPanels[] = {
    // The framework's panels.
    {100001, "Common/FloatMessagePanel", true, 1},
    {100003, "Common/MsgBoxPanel", true, 1},
    {100005, "Guide/HighlightMaskPanel", true, 0},
    {100006, "Guide/GuideHandPanel", true, 0},
    {100008, "Common/MaskPanel", true, 1},
    {100009, "Common/ColorFadeTransition", true, 1},
    {200004, "Common/AdDisplayer", false, 1},
    // The game's, with the framework's rate panel among them.
    {Id(UIID::GuideButtonClickPanel), "Panels/Guide/GuideButtonClickPanel", true, 0},
    {Id(UIID::MyGuideWordsPanel), "Panels/Guide/MyGuideWordsPanel", true, 0},
    {Id(UIID::GuideWordsPanel), "GamePanel/GuidePanel/GuideWordsPanel", true, 0},
    {Id(UIID::WorldUIPanel), "GamePanel/WorldUIPanel/WorldUIPanel", true, 0},
    {100011, "GamePanel/RatePanel", true, 0},
    {Id(UIID::LoadingPanel), "GamePanel/LoadingPanel/LoadingPanel", true, 1},
    {Id(UIID::SettingPanel), "GamePanel/SettingPanel/SettingPanel", true, 0},
    {Id(UIID::HomePanel), "GamePanel/HomePanel/HomePanel", true, 0},
    {Id(UIID::TestGuidePanel), "GamePanel/TestGuidePanel/TestGuidePanel", true, 0},
    {Id(UIID::GamingPanel), "GamePanel/GamingPanel/GamingPanel", true, 0},
    {Id(UIID::BarracksPanel), "GamePanel/BarracksPanel/BarracksPanel", true, 0},
    {Id(UIID::ResultPanel), "GamePanel/ResultPanel/ResultPanel", true, 0},
    {Id(UIID::ResultEndlessPanel), "GamePanel/ResultPanel/ResultEndlessPanel", true, 0},
    {Id(UIID::GetFreeCoinPanel), "GamePanel/GetFreeCoinPanel/GetFreeCoinPanel", true, 0},
    {Id(UIID::SoliderTipsPanel), "GamePanel/SoliderTipsPanel/SoliderTipsPanel", true, 0},
    {Id(UIID::SignPanel), "GamePanel/SignPanel/SignPanel", true, 0},
    {Id(UIID::OfflinePanel), "GamePanel/OfflinePanel/OfflinePanel", true, 0},
    {Id(UIID::TopBasePanel), "GamePanel/TopBasePanel/TopBasePanel", true, 0},
    {Id(UIID::NewPlayComicPanel), "GamePanel/NewPlayComicPanel/NewPlayComicPanel", true, 0},
    {Id(UIID::LevelBoxPanel), "GamePanel/LevelBoxPanel/LevelBoxPanel", true, 0},
};

}  // namespace

// The tables live for the whole run, so the returned view never dangles, and its length follows
// the table when a row is added.
std::span<const PanelRegistration> GamePanels::StaticPanels() { return kStaticPanels; }
std::span<const PanelRegistration> GamePanels::AllPanels() { return kAllPanels; }

}  // namespace Tambro::Game
