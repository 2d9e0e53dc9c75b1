/*
 * Keeps an actor's components in one list and takes them through waking, starting, updating and
 * destruction. Add is the common way in: it refuses a second component of the same class and
 * catches late ones up with the stages the actor has already passed. The engine's calls then walk
 * the components last first over snapshots, since hooks may add or remove components during a
 * walk. m_Removals ties the two together: removing a live component raises it, and a walk that
 * sees it changed checks each remaining component before calling it.
 */
#include "framework/core/actors/AbstractActor.h"

#include <algorithm>
#include <stdexcept>

#include "framework/core/log/Log.h"
#include "framework/core/pools/ObjectPool.h"
#include "platform/scene/TypeName.h"
#include "platform/scene/World.h"

namespace Ostra {

// Components ----------------------------------------------------------------------

void AbstractCom::AwakeCom(AbstractActor* actor) {
    // Set before the hooks, so that they can already call actor(); DestroyCom clears it only after
    // its hook for the same reason.
    m_Actor = actor;
    OnActorBind(actor);
    OnComAwake();
}

void AbstractCom::DestroyCom() {
    OnComDestroy();
    m_Actor = nullptr;
}

AbstractActor* AbstractMonoCom::actor() const {
    return m_AbstractActor.get();
}

void AbstractMonoCom::AwakeCom(AbstractActor* actor) {
    m_AbstractActor = actor;
    OnActorBind(actor);
    OnComAwake();
}

// Out of RunUpdates' reach for a component added as a scene component, since Add then leaves it
// off m_UpdateComList.
void AbstractMonoCom::OnComUpdate(float /*dt*/) {
    throw std::logic_error("not supported");
}

void AbstractMonoCom::OnComLateUpdate(float /*dt*/) {
    throw std::logic_error("not supported");
}

void AbstractMonoCom::DestroyCom() {
    OnComDestroy();
    m_AbstractActor = nullptr;
    Hostrun::Scenit::Destroy(this);
}

// Actor ---------------------------------------------------------------------------

AbstractActor::AbstractActor() = default;
AbstractActor::~AbstractActor() = default;

ICom* AbstractActor::AddCom(std::unique_ptr<ICom> com) {
    if (!com) return nullptr;
    ICom* raw = com.get();
    // Owned before any hook runs, so a hook that removes it cannot leave it
    // without an owner.
    m_Owned.push_back(std::move(com));
    if (Add(raw, nullptr)) return raw;
    // Add refuses before it calls any component hook, so the last entry is still this component.
    m_Owned.pop_back();
    return nullptr;
}

ICom* AbstractActor::AddCom(AbstractMonoCom* com) {
    if (!com) return nullptr;
    return Add(com, com);
}

ICom* AbstractActor::Add(ICom* com, Hostrun::Behaviour* scene) {
    const std::type_info& type = typeid(*com);
    // Compares the exact dynamic class, so a base and its subclass can both be held. Slots whose
    // scene component is gone do not count, which lets a replacement in.
    for (size_t i = 0; i < m_ComponentList.size(); ++i) {
        ICom* held = Live(i);
        if (held && typeid(*held) == type) {
            Log::w("Already Add Component:{0}", scenit() ? scenit()->name() : std::string());
            return nullptr;
        }
    }
    m_ComponentList.push_back({com, Hostrun::Handle<Hostrun::Behaviour>(scene)});
    m_ComsNameList.emplace_back(Hostrun::CachedTypeName(type));
    if (!scene) {
        m_UpdateComList.push_back(com);
        // Sorted ascending but walked backwards by RunUpdates. Adding A (100), B (0), C (100)
        // gives B, A, C, so the updates run C, A, B: equal orders go last added first.
        std::stable_sort(m_UpdateComList.begin(), m_UpdateComList.end(),
                         [](ICom* a, ICom* b) { return a->comOrder() < b->comOrder(); });
    }
    OnAddCom(com);
    if (m_HasAwake) {
        com->AwakeCom(this);
        if (m_HasStart) com->OnComStart();
    }
    return com;
}

ICom* AbstractActor::Live(size_t i) const {
    const Slot& slot = m_ComponentList[i];
    // A handle that was set but no longer resolves marks a destroyed scene component; a plain
    // one's handle was never set, so it passes.
    if (slot.scene.get_unchecked() && !slot.scene.get()) return nullptr;
    return slot.com;
}

ICom* AbstractActor::GetCom(const std::type_info& type) const {
    for (size_t i = m_ComponentList.size(); i-- > 0;) {
        ICom* com = Live(i);
        if (com && typeid(*com) == type) return com;
    }
    return nullptr;
}

void AbstractActor::RemoveCom(ICom* com) {
    if (!com) return;
    auto found = std::find_if(m_ComponentList.rbegin(), m_ComponentList.rend(),
                              [com](const Slot& s) { return s.com == com; });
    if (found == m_ComponentList.rend()) return;
    // base() points one past the match: for a match at index 2 it is 3, hence the minus one.
    auto at = std::distance(m_ComponentList.begin(), found.base()) - 1;
    bool gone = !Live(static_cast<size_t>(at));  // a scene component the engine destroyed
    bool scene = m_ComponentList[static_cast<size_t>(at)].scene.get_unchecked() != nullptr;
    m_ComponentList.erase(m_ComponentList.begin() + at);
    m_ComsNameList.erase(m_ComsNameList.begin() + at);
    if (gone) return;
    if (!scene) std::erase(m_UpdateComList, com);
    // The lists and the count change before the hooks, so a hook that removes the same component
    // again finds nothing, and a running walk skips it.
    ++m_Removals;
    OnRemoveCom(com);
    com->DestroyCom();
}

std::vector<ICom*> AbstractActor::LiveComs() const {
    std::vector<ICom*> all;
    all.reserve(m_ComponentList.size());
    for (size_t i = 0; i < m_ComponentList.size(); ++i)
        if (ICom* com = Live(i)) all.push_back(com);
    return all;
}

bool AbstractActor::Holds(ICom* com) const {
    return std::any_of(m_ComponentList.begin(), m_ComponentList.end(),
                       [com](const Slot& s) { return s.com == com; });
}

void AbstractActor::ForEachLastFirst(const std::function<void(ICom*)>& process) {
    // A snapshot: components removed meanwhile are skipped, components added
    // meanwhile were already caught up by AddCom.
    std::vector<ICom*> all = LiveComs();
    // While the count stands still no live component has been removed, and the linear search in
    // Holds is spared.
    uint64_t removals = m_Removals;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (m_Removals == removals || Holds(*it)) process(*it);
}

void AbstractActor::ProcessAllCom(const std::function<void(ICom*)>& process) {
    ForEachLastFirst(process);
}

EventSystem& AbstractActor::eventSystem() {
    if (!m_EventSystem) {
        m_EventSystem = ObjectPool<EventSystem>::S().Allocate();
        if (!m_EventSystem) m_EventSystem = std::make_unique<EventSystem>();
    }
    return *m_EventSystem;
}

void AbstractActor::OnCreated() {
    for (AbstractMonoCom* com : scenit()->GetBehaviours<AbstractMonoCom>()) AddCom(com);
    // Components added in here are only listed; the walk below wakes them.
    OnActorAwake();
    // Marked first, so that a component added by another one's wake-up is
    // woken by AddCom instead of being missed.
    m_HasAwake = true;
    ForEachLastFirst([this](ICom* com) { com->AwakeCom(this); });
}

void AbstractActor::OnFirstRun() {
    OnActorStart();
    m_HasStart = true;
    ForEachLastFirst([](ICom* com) { com->OnComStart(); });
}

void AbstractActor::RunUpdates(bool late) {
    float dt = Hostrun::World::Current()->deltaTime();
    // A snapshot, so that components added or removed meanwhile cannot shift
    // the walk; a removed one is skipped.
    std::vector<ICom*> snapshot;
    // Takes the buffer to reuse its capacity. A nested pass then finds an empty scratch and fills
    // its own instead of overwriting this walk.
    snapshot.swap(m_UpdateScratch);
    snapshot.assign(m_UpdateComList.begin(), m_UpdateComList.end());
    uint64_t removals = m_Removals;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (m_Removals != removals &&
            std::find(m_UpdateComList.begin(), m_UpdateComList.end(), *it) == m_UpdateComList.end())
            continue;
        if (late)
            (*it)->OnComLateUpdate(dt);
        else
            (*it)->OnComUpdate(dt);
    }
    snapshot.clear();
    m_UpdateScratch.swap(snapshot);
}

void AbstractActor::OnFrame() {
    RunUpdates(false);
}

void AbstractActor::OnAfterFrame() {
    RunUpdates(true);
}

void AbstractActor::OnDestroyed() {
    // A component removed by another one's DestroyCom is destroyed only once.
    ForEachLastFirst([](ICom* com) { com->DestroyCom(); });
    // m_Owned stays as it is, so a plain component whose own update led here is not deleted while
    // it is still running.
    m_ComponentList.clear();
    m_ComsNameList.clear();
    m_UpdateComList.clear();
    // Counted as a removal, so that a pass this destruction interrupted
    // reaches none of the destroyed components.
    ++m_Removals;
    OnActorDestroy();
}

}  // namespace Ostra
