/*
 * Brings up the battle and its screens, then adds the home side's panels and the widgets to the
 * one global behaviour registry. Each type is registered by its class, which is why the concrete
 * headers are included here. A new behaviour for the screens' templates needs its own line in this
 * list.
 */
#include "game/screens/start/ScreensStart.h"

#include "game/battle/start/BattleStart.h"
#include "game/screens/battle/BattleScreens.h"
#include "game/screens/barracks/BarracksItem.h"
#include "game/screens/barracks/BarracksPanel.h"
#include "game/screens/barracks/PageView.h"
#include "game/screens/coinbar/TopBasePanel.h"
#include "game/screens/comic/NewPlayComicPanel.h"
#include "game/screens/freecoins/GetFreeCoinPanel.h"
#include "game/screens/home/HomePanel.h"
#include "game/screens/offline/OfflinePanel.h"
#include "game/screens/settings/SettingPanel.h"
#include "game/screens/sign/SignPanel.h"
#include "game/screens/store/IAPPanel.h"
#include "game/screens/widgets/Buttons.h"
#include "game/screens/widgets/MaskEffects.h"
#include "game/screens/widgets/Motions.h"
#include "game/screens/widgets/Scalers.h"
#include "game/screens/widgets/UILineRenderer.h"
#include "platform/scene/Registry.h"

namespace Tambro::Game {

void StartScreens() {
    StartBattle();
    RegisterBattleScreens();
    // Must be a reference: the types have to land in the shared registry, not in a local copy.
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    // The home side's panels and parts.
    r.Add<HomePanel>();
    r.Add<TopBasePanel>();
    r.Add<TopPanel>();
    r.Add<SignPanel>();
    r.Add<BarracksPanel>();
    r.Add<BarracksItem>();
    r.Add<PageView>();
    r.Add<GetFreeCoinPanel>();
    r.Add<SettingPanel>();
    r.Add<IAPPanel>();
    r.Add<NewPlayComicPanel>();
    // Adds nothing to its base class, yet is registered under its own type like the others.
    r.Add<OfflinePanel>();
    // The game's widgets.
    r.Add<ToggleButton>();
    r.Add<PressAndHoldButton>();
    r.Add<UIContentScaler>();
    r.Add<MyMask>();
    r.Add<AnimMoveUp>();
    r.Add<RotateSelf>();
    r.Add<BitmapFontScaling>();
    r.Add<CameraEffectBase>();
    r.Add<UILineRenderer>();
}

}  // namespace Tambro::Game
