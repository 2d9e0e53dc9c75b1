/*
 * Keeps the coin display in step with the player record, either by redrawing it or by a show of
 * flying coins followed by a running count. OnPanelOpen subscribes to the record's event and draws
 * once; after that OnUpdatePropInfo picks the way for each change. The count starts from
 * m_CurCoinValue, the number last shown, which Redraw and the running tween both keep up to date.
 * Each flying coin is borrowed from the gameplay pool and goes back to it through Recycle.
 */
#include "game/screens/coinbar/TopBasePanel.h"

#include <cmath>
#include <numbers>
#include <string>

#include "framework/core/time/CustomExtensionsTime.h"
#include "framework/ui/root/UIRoot.h"
#include "game/flow/display/BigIntToShortHelper.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/util/EngineRandom.h"
#include "game/screens/common/ScreenParts.h"
#include "platform/text/Text.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiText.h"

namespace Tambro::Game {

namespace {

// The short text without its digits and points: the unit letters.
std::string UnitLetters(const std::string& shortText) {
    // "1.20K" gives "K", while "999" gives an empty string.
    std::string letters;
    for (char c : shortText)
        if (c != '.' && (c < '0' || c > '9')) letters += c;
    return letters;
}

void Recycle(Hostrun::Scenit* coin) {
    if (GameplayMgr* gameplay = GameplayMgr::S()) gameplay->RecycleCoin(coin, 0);
}

}  // namespace

void TopBasePanel::OnUIInit() {
    AbstractPanel::OnUIInit();
    m_TxtCoin = ScreenParts::Part<Hostrun::UiText>(scenit(), "Coin/Text");
    m_TransCoin = ScreenParts::Node(scenit(), "Coin/Icon");
}

void TopBasePanel::OnPanelOpen(std::span<const Hostrun::Boxed> /*args*/) {
    RegisterEvent(EventID::OnUpdatePropInfo, Ostra::OnEvent::Bind<&TopBasePanel::OnUpdatePropInfo>(this));
    // Empty arguments take the plain redraw branch, so opening the bar draws the amount without
    // the fly effect.
    OnUpdatePropInfo(0, {});
}

void TopBasePanel::OnUpdatePropInfo(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    // The mere presence of an argument asks for the fly effect; its value is not looked at.
    if (args.empty()) {
        Redraw();
        return;
    }
    for (int i = 0; i < kFlyCoins; ++i) FlyDimond();
    // A coin's trip takes between 1.1 and 1.7 s, delays included, so the count starts around the
    // middle of the arrivals. Until then the old amount stays on display.
    Ostra::CustomExtensions::CallWithDelay(
        this, Hostrun::Guarded(this, [](TopBasePanel& panel) { panel.TweenCoinNum(kCountSeconds); }), kCountDelay);
}

void TopBasePanel::Redraw() {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return;
    const Ostra::BigInteger& coins = data->GetCoins();
    // This is the number in front of the unit, not the full amount: 1234 coins give 1.23.
    m_CurCoinValue = BigIntToShortHelper::BigToShortFloat(coins);
    ScreenParts::SetText(m_TxtCoin.get(), BigIntToShortHelper::BigToShortString(coins));
}

void TopBasePanel::TweenCoinNum(float time) {
    GameData* data = PlayerInfoMgr::data();
    if (!data) return;
    const Ostra::BigInteger& coins = data->GetCoins();
    // The letters are taken once, from the new amount, and stay the same through the whole count.
    const std::string letters = UnitLetters(BigIntToShortHelper::BigToShortString(coins));
    // The count starts from the number shown now.
    auto shown = std::make_shared<float>(m_CurCoinValue);
    // Getter and setter share one heap value, which lives as long as the tween's callbacks do. The
    // setter also updates m_CurCoinValue, so a later count starts from what is on screen.
    Hostrun::Tweens::To([shown] { return *shown; },
                        Hostrun::Guarded(this,
                                         [shown, letters](TopBasePanel& panel, float value) {
                                             *shown = panel.m_CurCoinValue = value;
                                             ScreenParts::SetText(panel.m_TxtCoin.get(),
                                                                  Hostrun::Text::Format("{0:F}{1}", value, letters));
                                         }),
                        BigIntToShortHelper::BigToShortFloat(coins), time)
        .SetTarget(this)
        .OnComplete(Hostrun::Guarded(this, &TopBasePanel::Redraw));
}

void TopBasePanel::FlyDimond() {
    GameplayMgr* gameplay = GameplayMgr::S();
    Ostra::UIRoot* root = Ostra::UIMgr::S()->uiRoot();
    if (!gameplay || !root) return;
    Hostrun::Scenit* coin = gameplay->SpawnFlyCoin({0, 0, 0}, Hostrun::Quat::Identity(), root->panelRoot(), false);
    if (!coin) return;
    // Local zero under the panel root is where the burst starts. The coin begins at scale zero and
    // pops up to full size.
    coin->SetLocalPosition({0, 0, 0});
    coin->SetLocalScale({0, 0, 0});
    coin->SetLocalEulerAngles({0, 0, static_cast<float>(EngineRandom::Range(0, 360))});
    Hostrun::Tweens::Scale(coin, 1, 0.5f).SetEase(Hostrun::Ease::OutBack);

    // A point inside the circle, evenly spread over its area.
    const float angle = EngineRandom::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // Without the square root the coins would crowd the centre. A roll of 0.25 gives a radius of
    // 120, half of 240, and that inner circle holds just a quarter of the area.
    const float radius = kFlyRadius * std::sqrt(EngineRandom::Range(0.0f, 1.0f));
    const Hostrun::Vec3 spread{radius * std::cos(angle), radius * std::sin(angle), 0};
    Hostrun::Tweens::LocalMove(coin, spread, EngineRandom::Range(0.4f, 0.6f))
        .SetDelay(EngineRandom::Range(0.1f, 0.2f))
        .SetEase(Hostrun::Ease::OutQuad)
        .OnComplete([coin = Hostrun::Handle<Hostrun::Scenit>(coin), icon = m_TransCoin] {
            // The coin is held by a handle because it may be gone by the time the first leg ends.
            Hostrun::Scenit* flying = coin.get();
            if (!flying) return;
            Hostrun::Scenit* target = icon.get();
            // With the icon gone there is nowhere to fly to, so the coin goes back to the pool
            // right here.
            if (!target) {
                Recycle(flying);
                return;
            }
            // Moves in world space, because the coin hangs under the panel root and not beside the
            // icon. The target is read now, at the end of the first leg.
            Hostrun::Tweens::Move(flying, target->position(), EngineRandom::Range(0.4f, 0.6f))
                .SetDelay(EngineRandom::Range(0.2f, 0.3f))
                .SetEase(Hostrun::Ease::InQuad)
                .OnComplete([coin] {
                    if (Hostrun::Scenit* done = coin.get()) Recycle(done);
                });
        });
}

}  // namespace Tambro::Game
