/*
 * Shows HP bars and coin labels that follow scene objects. The panel resolves one template for
 * each, spawns pooled copies under itself, tells each copy what to follow and then sets its first
 * value. Elements are created at scale 0, and setting a value is what brings them up. A bar hides
 * some time after its last value, while a coin label grows, fades and returns itself to the pool.
 */
#include "game/battle/bars/WorldUIBars.h"

#include <nlohmann/json.hpp>

#include "game/flow/display/BigIntToShortHelper.h"
#include "framework/core/math/RandomHelper.h"
#include "platform/pool/InstancePools.h"
#include "platform/scene/Fields.h"
#include "platform/text/Text.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Fields::ResolveInto;
using Hostrun::Scenit;
using Hostrun::Tweens;

// HP bars ---------------------------------------------------------------------------

void WorldUI_Hp::OnCreated() {
    WorldUIBindTransform::OnCreated();
    // Invisible until a value is set.
    scenit()->SetLocalScale({0, 0, 0});
}

void WorldUI_Hp::ResolveFollowed() {
    WorldUIBindTransform::ResolveFollowed();
    ResolveInto(m_ImgHp, scenit(), m_ImgHpPath);
    ResolveInto(m_ImgHpEnemy, scenit(), m_ImgHpEnemyPath);
}

Scenit* WorldUI_Hp::visibleGroup() const {
    // The group is the parent of this image, so whatever sits beside the image hides with it.
    const Hostrun::Image* img = m_ImgHp.get();
    return img ? img->scenit()->parent() : nullptr;
}

void WorldUI_Hp::SetValue(float value, bool isPlayer) {
    // Undoes the zero scale from creation. The overload without `isPlayer` leaves the scale alone,
    // so a new bar needs this one first.
    scenit()->SetLocalScale({0.8f, 0.8f, 0.8f});
    if (Hostrun::Image* enemy = m_ImgHpEnemy.get()) enemy->scenit()->SetActive(!isPlayer);
    SetValue(value);
}

void WorldUI_Hp::SetValue(float value) {
    if (Hostrun::Image* img = m_ImgHp.get()) img->SetFillAmount(value);
    if (Hostrun::Image* enemy = m_ImgHpEnemy.get()) enemy->SetFillAmount(value);
    _isShow = true;
    // Each value restarts the full interval, so a bar that keeps changing stays visible.
    m_HideTimer = m_HideInterval;
    if (Scenit* group = visibleGroup()) group->SetActive(true);
}

void WorldUI_Hp::OnFrame() {
    m_HideTimer -= Hostrun::World::Current()->deltaTime();
    // The timer runs on below zero; the flag makes the hiding happen once per showing.
    if (m_HideTimer < 0 && _isShow) {
        _isShow = false;
        if (Scenit* group = visibleGroup()) group->SetActive(false);
    }
}

void WorldUI_Hp::Read(const nlohmann::json& j) {
    WorldUIBindTransform::Read(j);
    Hostrun::Fields::Read(j, "imgHp", m_ImgHpPath);
    Hostrun::Fields::Read(j, "imgHpEnemy", m_ImgHpEnemyPath);
    Hostrun::Fields::Read(j, "hideInterval", m_HideInterval);
}

void WorldUI_Hp::RemapReferences(const Hostrun::CloneMap& map) {
    WorldUIBindTransform::RemapReferences(map);
    Hostrun::RemapHandle(m_ImgHp, map);
    Hostrun::RemapHandle(m_ImgHpEnemy, map);
}

// Coin labels ---------------------------------------------------------------------------

void WorldUI_AddCoin::OnCreated() {
    WorldUIBindTransform::OnCreated();
    scenit()->SetLocalScale({0, 0, 0});
}

void WorldUI_AddCoin::ResolveFollowed() {
    WorldUIBindTransform::ResolveFollowed();
    ResolveInto(m_Label, scenit(), m_LabelPath);
}

void WorldUI_AddCoin::SetValue(const Ostra::BigInteger& value) {
    Hostrun::UiText* label = m_Label.get();
    if (!label) return;
    Hostrun::Color c = label->color();
    // A reused copy comes back with alpha 0 from its last fade; the rest of the colour is kept.
    label->SetColor({c.r, c.g, c.b, 1});
    label->SetText(Hostrun::Text::Format("+ ${0}", BigIntToShortHelper::BigToShortString(
                                                  value, "", BigIntToShortHelper::ShortType::ShortLine)));
    // A growth still running from an earlier value would start a second fade when it completed.
    Tweens::Kill(scenit());
    // A copy reused before its fade ended must not be put away by that fade.
    Tweens::Kill(label);
    label->scenit()->SetLocalPosition({0, Ostra::RandomHelper::Range(80.f, 160.f), 0});

    Scenit* self = scenit();
    // The handle lets the completion notice that the label has gone in the meantime.
    Hostrun::Handle<Hostrun::UiText> text = label;
    self->SetLocalScale({0, 0, 0});
    Tweens::Scale(self, 1, 0.2f).SetEase(Hostrun::Ease::OutBack).OnComplete([self, text] {
        Hostrun::UiText* t = text.get();
        if (!t) return;
        Tweens::Kill(t);
        Tweens::Kill(t->scenit());
        // Growing takes 0.2 s and fading 1 s, so the label goes back to the pool after 1.2 s
        // without any call from whoever allocated it.
        Tweens::Fade(*t, 0, 1).OnComplete([self] { Hostrun::InstancePools::Current().Despawn(self); });
    });
}

void WorldUI_AddCoin::Read(const nlohmann::json& j) {
    WorldUIBindTransform::Read(j);
    Hostrun::Fields::Read(j, "label", m_LabelPath);
}

void WorldUI_AddCoin::RemapReferences(const Hostrun::CloneMap& map) {
    WorldUIBindTransform::RemapReferences(map);
    Hostrun::RemapHandle(m_Label, map);
}

// The panel -----------------------------------------------------------------------------

void WorldUIPanel::OnUIInit() {
    AbstractPanel::OnUIInit();
    ResolveInto(m_Hp, scenit(), m_HpPath);
    ResolveInto(m_AddCoin, scenit(), m_AddCoinPath);
    // The panel initialised last becomes the shared instance.
    s_Instance = this;
}

template <class T>
T* WorldUIPanel::Allocate(T* tmpl, Scenit* position) {
    if (!tmpl) return nullptr;
    auto& pools = Hostrun::InstancePools::Current();
    Scenit* s = pools.Spawn(*tmpl->scenit(), {}, {}, scenit());
    if (!s) return nullptr;
    T* element = s->GetBehaviour<T>();
    if (!element) {
        // The caller gets null and could not return this copy itself.
        pools.Despawn(s);
        return nullptr;
    }
    // A pooled copy may still refer to the object it followed before.
    element->followTransform(position);
    element->targetUI(s);
    return element;
}

WorldUI_Hp* WorldUIPanel::AllocateHp(Scenit* position, bool isPlayer) {
    WorldUI_Hp* bar = Allocate(m_Hp.get(), position);
    // Full to begin with, which also overwrites the fill a reused bar was left with.
    if (bar) bar->SetValue(1, isPlayer);
    return bar;
}

WorldUI_AddCoin* WorldUIPanel::AllocateAddCoin(Scenit* position, const Ostra::BigInteger& add) {
    WorldUI_AddCoin* label = Allocate(m_AddCoin.get(), position);
    if (label) label->SetValue(add);
    return label;
}

void WorldUIPanel::Read(const nlohmann::json& j) {
    AbstractPanel::Read(j);
    Hostrun::Fields::Read(j, "hp", m_HpPath);
    Hostrun::Fields::Read(j, "addCoin", m_AddCoinPath);
}

}  // namespace Tambro::Game
