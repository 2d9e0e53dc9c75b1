#include "seams/BattleSeams.h"

#include "panels/UIMgr.h"

namespace Tambro::Game {

namespace {

class PanelManagerScreens final : public IBattleScreens {
public:
    void ShowMsg(std::string_view) override {}
    void OpenTopPanel(UIID uiID, std::vector<Hostrun::Boxed> args) override {
        if (Ostra::UIMgr* mgr = Ostra::UIMgr::S()) mgr->OpenTopPanel(uiID, nullptr, std::move(args));
    }
    void ClosePanelAsUIID(UIID uiID) override {
        if (Ostra::UIMgr* mgr = Ostra::UIMgr::S()) mgr->ClosePanelAsUIID(uiID);
    }
};

class NoEffects final : public IBattleEffects {
public:
    void PlayPosEffect(std::string_view, Hostrun::Vec3) override {}
};

class NoHpBars final : public IBattleHpBars {
public:
    Hostrun::Behaviour* AllocateHp(Hostrun::Scenit&, bool) override { return nullptr; }
    void SetValue(Hostrun::Behaviour&, float) override {}
};

class NoMeleeCtrls final : public IMeleeCtrlFactory {
public:
    Hostrun::Behaviour* AddMeleeCtrl(const MeleeCtrlParts&) override { return nullptr; }
};

}  // namespace

IBattleScreens& BattleSeams::screens() {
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

IMeleeCtrlFactory& BattleSeams::meleeCtrls() {
    static NoMeleeCtrls fallback;
    return s_MeleeCtrls ? *s_MeleeCtrls : fallback;
}

}  // namespace Tambro::Game
