/*
 * Plays a list of sprites on a renderer by loading them by name and letting a repeating timer
 * advance an index. Creation and a change of names both go through UpdateSprites, which releases
 * the old loader and timer before it takes new ones, so at most one of each is held. The first
 * frame is shown before the timer is posted, which is why it doesn't wait a full interval.
 */
#include "framework/ui/tween/SpriteAnim.h"

#include "framework/core/app/MonoSingleton.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "framework/core/time/Timer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Ostra {

using Hostrun::Sprite;
using Hostrun::SpriteRenderer;

// The loader, timer and sprite list stay at their defaults: with a shared loader or timer id,
// releasing one copy would take them from the other.
SpriteAnim::SpriteAnim(const SpriteAnim& o)
    : Behaviour(o),
      m_Duration(o.m_Duration),
      m_TargetImage(o.m_TargetImage),
      m_SpritesNames(o.m_SpritesNames),
      m_CurrentIndex(o.m_CurrentIndex) {}

SpriteRenderer* SpriteAnim::targetImage() {
    if (!m_TargetImage && scenit()) m_TargetImage = scenit()->GetBehaviour<SpriteRenderer>();
    return m_TargetImage.get();
}

void SpriteAnim::spriteNames(std::vector<std::string> names) {
    m_SpritesNames = std::move(names);
    UpdateSprites();
}

// Clearing the pointer and the id makes a second call do nothing. A timer id of 0 means none is
// running.
void SpriteAnim::Release() {
    if (m_ResLoader) {
        m_ResLoader->Recycle2Cache();
        m_ResLoader = nullptr;
    }
    if (m_TimerID > 0) {
        if (Timer* timer = Timer::S()) timer->Cancel(m_TimerID);
        m_TimerID = 0;
    }
}

void SpriteAnim::UpdateSprites() {
    Release();
    m_SpritesArray.clear();
    // By now the old timer and sprites are gone, so setting an empty list of names stops the
    // animation.
    if (!targetImage() || m_SpritesNames.empty()) return;
    m_ResLoader = ResLoader::Allocate();
    m_ResLoader->Add2Load(m_SpritesNames);
    m_ResLoader->LoadSync();
    ResMgr* res = ResMgr::S();
    for (const std::string& name : m_SpritesNames) m_SpritesArray.push_back(res ? res->GetAsset<Sprite>(name) : nullptr);
    NextFrame();
    if (Timer* timer = Timer::S())
        m_TimerID =
            timer->Post2Scale(Hostrun::Guarded(this, [](SpriteAnim& a, int) { a.NextFrame(); }), m_Duration, -1);
}

void SpriteAnim::NextFrame() {
    if (m_SpritesArray.empty()) return;
    // The modulo uses the current list's size, so an index left from a longer list still lands in
    // range: 4 with three sprites gives 5 % 3 = 2.
    m_CurrentIndex = (m_CurrentIndex + 1) % static_cast<int32_t>(m_SpritesArray.size());
    if (SpriteRenderer* target = targetImage()) target->SetSprite(m_SpritesArray[static_cast<size_t>(m_CurrentIndex)]);
}

void SpriteAnim::OnCreated() { UpdateSprites(); }

void SpriteAnim::OnDestroyed() {
    // At quit the registry and the timer are going away on their own.
    if (!MonoSingleton::isApplicationQuit()) Release();
}

void SpriteAnim::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "duration", m_Duration);
    auto it = j.find("spriteNames");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::invalid_argument("spriteNames: not a list of texts");
    // A given list replaces the names; a missing key leaves them alone. Loading waits for
    // UpdateSprites.
    m_SpritesNames.clear();
    for (const auto& name : *it) {
        if (!name.is_string()) throw std::invalid_argument("spriteNames: not a list of texts");
        m_SpritesNames.push_back(name.get<std::string>());
    }
}

void SpriteAnim::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_TargetImage, map); }

}  // namespace Ostra
