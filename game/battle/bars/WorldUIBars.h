#pragma once
// World-space bars and labels of the battle: every unit's HP bar, which shows
// when its hit points change and hides a second of game time after the last
// change, and a floating coin-gain label. Both are pooled copies of two
// template children of one panel (WorldUIPanel, opened by the home scene and
// never closed), kept over their world transform by the world-space UI.
//
//   WorldUI_Hp* bar = WorldUIPanel::S() ? WorldUIPanel::S()->AllocateHp(model, true) : nullptr;
//   bar->SetValue(hp / maxHp);
//   InstancePools::Current().Despawn(bar->scenit());   // when the unit goes
//
// What a caller must know: allocations answer null when the panel is not
// open, its pool gives no copy, or the template lacks its behaviour; a unit
// without a bar simply has none.
#include <string>

#include "framework/core/bigint/BigInteger.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "framework/ui/world/WorldUI.h"

namespace Tambro::Game {

class WorldUI_Hp : public Ostra::WorldUIBindTransform {
public:
    Hostrun::Handle<Hostrun::Image> m_ImgHp;       // shown for every unit; its parent is the visible group
    Hostrun::Handle<Hostrun::Image> m_ImgHpEnemy;  // over it, for enemies only
    float m_HideInterval = 1;

    // Scale 0.8, the enemy fill on exactly for enemies, then SetValue(value).
    void SetValue(float value, bool isPlayer);
    // The hit-point fraction 0..1 on both fills; shown for `m_HideInterval`.
    void SetValue(float value);
    bool isShow() const { return _isShow; }
    float hideTimer() const { return m_HideTimer; }

    void OnCreated() override;
    void OnFrame() override;
    // Fields: those of the binding, "imgHp", "imgHpEnemy" (paths), "hideInterval".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void ResolveFollowed() override;

private:
    Hostrun::Scenit* visibleGroup() const;

    float m_HideTimer = 0;
    bool _isShow = false;
    std::string m_ImgHpPath, m_ImgHpEnemyPath;
};

class WorldUI_AddCoin : public Ostra::WorldUIBindTransform {
public:
    Hostrun::Handle<Hostrun::UiText> m_Label;

    // "+ $<short amount>", rising in, then fading out; back to its pool 1.2 s
    // of game time later.
    void SetValue(const Ostra::BigInteger& value);

    void OnCreated() override;
    // Fields: those of the binding, "label" (a path).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void ResolveFollowed() override;

private:
    std::string m_LabelPath;
};

class WorldUIPanel : public Ostra::AbstractPanel {
public:
    // The panel once it initialised, or null.
    static WorldUIPanel* S() { return s_Instance.get(); }

    // A bar over `position` (the unit model's transform), full, under the panel.
    WorldUI_Hp* AllocateHp(Hostrun::Scenit* position, bool isPlayer);
    // A label over `position` showing `add`.
    WorldUI_AddCoin* AllocateAddCoin(Hostrun::Scenit* position, const Ostra::BigInteger& add);
    void SetEffectState(bool state) { isCloseEft = state; }

    WorldUI_Hp* hpTemplate() const { return m_Hp.get(); }
    WorldUI_AddCoin* addCoinTemplate() const { return m_AddCoin.get(); }
    bool isCloseEft = true;

    // Fields: those of the panel, "hp" and "addCoin" (paths of the two
    // template children, kept inactive).
    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;

private:
    // An instance of `tmpl` under the panel, bound over `position`.
    template <class T>
    T* Allocate(T* tmpl, Hostrun::Scenit* position);

    Hostrun::Handle<WorldUI_AddCoin> m_AddCoin;
    Hostrun::Handle<WorldUI_Hp> m_Hp;
    std::string m_HpPath, m_AddCoinPath;
    static inline Hostrun::Handle<WorldUIPanel> s_Instance;
};

}  // namespace Tambro::Game
