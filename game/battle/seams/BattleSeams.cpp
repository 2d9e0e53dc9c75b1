/*
 * Chooses, at each call, between the installed side of a seam and a built-in fallback, so callers
 * get a usable reference before any install and after a null one.
 */
#include "game/battle/seams/BattleSeams.h"

#include "framework/ui/panels/UIMgr.h"

namespace Tambro::Game {

namespace {

class NoEffects final : public IBattleEffects {
public:
    void PlayPosEffect(std::string_view, Hostrun::Vec3) override {}
};

class NoHpBars final : public IBattleHpBars {
public:
    // Null is a valid answer: callers must cope with a unit that has no bar.
    Hostrun::Behaviour* AllocateHp(Hostrun::Scenit&, bool) override { return nullptr; }
    void SetValue(Hostrun::Behaviour&, float) override {}
};

}  // namespace

void PanelManagerScreens::OpenTopPanel(UIID uiID, std::vector<Hostrun::Boxed> args) {
    // Without a panel manager the request is dropped, not queued.
    if (Ostra::UIMgr* mgr = Ostra::UIMgr::S()) mgr->OpenTopPanel(uiID, nullptr, std::move(args));
}

void PanelManagerScreens::ClosePanelAsUIID(UIID uiID) {
    if (Ostra::UIMgr* mgr = Ostra::UIMgr::S()) mgr->ClosePanelAsUIID(uiID);
}

IBattleScreens& BattleSeams::screens() {
    // Lives until the program ends, so the returned reference cannot dangle.
    static PanelManagerScreens fallback;
    return s_Screens ? *s_Screens : fallback;
}

IBattleEffects& BattleSeams::effects() {
    static NoEffects fallback;
    return s_Effects ? *s_Effects : fallback;
}

IBattleHpBars& BattleSeams::hpBars() {
    static NoHpBars fallback;
    return s_HpBars ? *s_HpBars : fallback;
}

}  // namespace Tambro::Game
