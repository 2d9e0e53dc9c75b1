/*
 * Turns an object's world height into one sorting order and writes it to the object's renderers.
 * The renderers come from configured paths or, failing those, from the children; a countdown run
 * after each frame then decides when the order is worked out again. Init orders at once, without
 * waiting for the countdown.
 */
#include "game/battle/effects/PosRendererSorter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

using Hostrun::Renderer;

// The paths are copied but not the renderers they led to, since OnCreated resolves them against
// the copy's own scenit. The countdown starts at 0 again.
PosRendererSorter::PosRendererSorter(const PosRendererSorter& other)
    : Behaviour(other),
      m_SortOrderBase(other.m_SortOrderBase),
      m_OffsetY(other.m_OffsetY),
      m_RunOnce(other.m_RunOnce),
      m_DeltaCheckTime(other.m_DeltaCheckTime),
      m_RenderPaths(other.m_RenderPaths) {}

void PosRendererSorter::CollectWhenEmpty() {
    if (!m_Renders.empty()) return;
    for (Renderer* r : scenit()->GetBehavioursInChildren<Renderer>()) m_Renders.emplace_back(r);
}

void PosRendererSorter::OnCreated() {
    for (const std::string& path : m_RenderPaths)
        if (Hostrun::Scenit* s = Hostrun::Fields::Resolve(scenit(), path))
            if (Renderer* r = s->GetBehaviour<Renderer>()) m_Renders.emplace_back(r);
    // Paths that lead to no scenit or no renderer are skipped; the children are searched only if
    // nothing at all was found.
    CollectWhenEmpty();
}

int PosRendererSorter::SortingOrderAt(float y) const {
    // Cut toward zero, as a cast does.
    return static_cast<int>(static_cast<float>(m_SortOrderBase) - 100 * y - 100 * m_OffsetY);
}

void PosRendererSorter::CheckSortingOrder() {
    const int order = SortingOrderAt(scenit()->position().y);
    for (auto& h : m_Renders) {
        Renderer* r = h.get();
        if (!r || dynamic_cast<Hostrun::ParticleSystemRenderer*>(r)) continue;
        r->sortingOrder = order;
    }
}

void PosRendererSorter::Init() {
    CollectWhenEmpty();
    CheckSortingOrder();
}

void PosRendererSorter::OnAfterFrame() {
    m_Timer -= Hostrun::World::Current()->deltaTime();
    if (m_Timer < 0) {
        CheckSortingOrder();
        // Set, not added to, so the overshoot is dropped: at 0.04 s a frame and an interval of
        // 0.1, the order is renewed every third frame, 0.12 s apart.
        m_Timer = m_DeltaCheckTime;
    }
    if (m_RunOnce) Hostrun::Scenit::Destroy(this);
}

void PosRendererSorter::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "sortOrderBase", m_SortOrderBase);
    Hostrun::Fields::Read(j, "offsetY", m_OffsetY);
    Hostrun::Fields::Read(j, "runOnce", m_RunOnce);
    Hostrun::Fields::Read(j, "deltaCheckTime", m_DeltaCheckTime);
    auto it = j.find("renders");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"renders\": expected a list of paths");
    m_RenderPaths.clear();
    for (const auto& p : *it) {
        if (!p.is_string()) throw std::runtime_error("\"renders\": expected a list of paths");
        m_RenderPaths.push_back(p.get<std::string>());
    }
}

}  // namespace Tambro::Game
