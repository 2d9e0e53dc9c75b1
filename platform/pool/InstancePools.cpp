/*
 * Recycles instances by moving their handles between two lists of a template's pool, `cached` and
 * `spawned`. Spawn takes from the cache or has Make clone the template, and Return puts an
 * instance back under the pool's inactive container. A handle turns null when its scenit is
 * destroyed elsewhere, so Prune runs before list sizes are compared with the capacity. Delayed
 * despawns wait in `later_` until OnFrameUpdate finds them due and passes them to Despawn.
 */
#include "platform/pool/InstancePools.h"

#include <algorithm>

#include "platform/log/EngineLog.h"

namespace Hostrun {

InstancePools& InstancePools::Current() { return World::Current()->Service<InstancePools>(); }

void InstancePools::Pool::Prune() {
    // An instance whose destruction is pending counts as gone already, so its place under the
    // capacity is free at once.
    std::erase_if(cached, [](const Handle<Scenit>& h) { return !h || h->destroyPending(); });
    std::erase_if(spawned, [](const Handle<Scenit>& h) { return !h || h->destroyPending(); });
}

// Finds the template's pool or adds one, after dropping pools whose template is gone. The
// reference holds only until the next call, since erasing or adding may move the vector's
// elements.
InstancePools::Pool& InstancePools::PoolOf(Scenit& tmpl) {
    Handle<Scenit> key(&tmpl);
    std::erase_if(pools_, [](const Pool& p) { return !p.tmpl; });
    for (Pool& p : pools_)
        if (p.tmpl == key) return p;
    Pool& p = pools_.emplace_back();
    p.tmpl = key;
    return p;
}

// Unlike PoolOf this never adds a pool, so asking for a count leaves no trace.
const InstancePools::Pool* InstancePools::Find(const Scenit& tmpl) const {
    Handle<Scenit> key(const_cast<Scenit*>(&tmpl));
    for (const Pool& p : pools_)
        if (p.tmpl == key) return &p;
    return nullptr;
}

Scenit* InstancePools::Container(Pool& p) {
    Scenit* c = p.container.get();
    // The container may have gone with its scene, so it is made again when needed.
    if (!c || c->destroyPending()) {
        c = Scenit::Create("Pool of " + p.tmpl->name());
        c->SetActive(false);
        p.container = c;
    }
    if (p.keep && !c->keptAcrossLoads()) c->KeepAcrossLoads();
    return c;
}

Scenit* InstancePools::Make(Pool& p) {
    p.Prune();
    // With capacity 2, one cached and one spawned instance already refuse a third; 0 skips the
    // check.
    if (p.capacity > 0 && p.cached.size() + p.spawned.size() >= static_cast<size_t>(p.capacity)) return nullptr;
    Scenit* s = Scenit::Instantiate(*p.tmpl, Container(p));
    s->SetName(p.tmpl->name());
    return s;
}

Scenit* InstancePools::Spawn(Scenit& tmpl, Vec3 position, Quat rotation, Scenit* parent) {
    Pool& p = PoolOf(tmpl);
    p.Prune();
    Scenit* s = nullptr;
    if (!p.cached.empty()) {
        // The instance returned last is reused first.
        s = p.cached.back().get();
        p.cached.pop_back();
    } else {
        s = Make(p);
    }
    if (!s) return nullptr;
    s->SetParent(parent, false);
    s->SetPosition(position);
    s->SetRotation(rotation);
    // Listed as spawned before activation, so code run by OnEnabled can already despawn it. `p` is
    // not used after SetActive, because such code may also spawn from another template and move
    // the pools.
    p.spawned.emplace_back(s);
    s->SetActive(true);
    return s;
}

// Index `i` must name a living instance: Despawn has just matched it, and DespawnAll prunes first.
void InstancePools::Return(Pool& p, size_t i) {
    Scenit* s = p.spawned[i].get();
    p.spawned.erase(p.spawned.begin() + static_cast<std::ptrdiff_t>(i));
    s->SetActive(false);
    s->SetParent(Container(p), false);
    p.cached.emplace_back(s);
}

void InstancePools::Despawn(Scenit* instance, float delay) {
    if (!instance) return;
    if (delay > 0) {
        World* w = World::Current();
        // The handle lets the instance be destroyed during the wait; the entry is then skipped
        // when due.
        later_.push_back({instance, (w ? w->time() : 0) + delay});
        return;
    }
    Handle<Scenit> h(instance);
    for (Pool& p : pools_) {
        for (size_t i = 0; i < p.spawned.size(); ++i)
            if (p.spawned[i] == h) {
                Return(p, i);
                return;
            }
        for (auto& c : p.cached)
            if (c == h) return;  // already back
    }
    EngineLog::Write(LogKind::Warning, "InstancePools: \"" + instance->name() + "\" came from no pool; destroyed");
    Scenit::Destroy(instance);
}

void InstancePools::DespawnAll() {
    // A delay left over could take back an instance that had been spawned again in the meantime.
    later_.clear();
    for (Pool& p : pools_) {
        p.Prune();
        while (!p.spawned.empty()) Return(p, p.spawned.size() - 1);
    }
}

void InstancePools::SetCapacity(Scenit& tmpl, int capacity) {
    Pool& p = PoolOf(tmpl);
    p.capacity = std::max(capacity, 0);
    p.Prune();
    // Spawned instances are left alone. Lowering the capacity to 3 with 2 spawned and 4 cached
    // destroys three cached ones.
    while (p.capacity > 0 && !p.cached.empty() && p.cached.size() + p.spawned.size() > static_cast<size_t>(p.capacity)) {
        Scenit::Destroy(p.cached.back().get());
        p.cached.pop_back();
    }
}

void InstancePools::Preload(Scenit& tmpl, int count) {
    Pool& p = PoolOf(tmpl);
    p.Prune();
    // `count` is the total wanted in the cache, not a number to add.
    while (static_cast<int>(p.cached.size()) < count) {
        Scenit* s = Make(p);
        if (!s) break;
        // An instance active in itself would be enabled on leaving the container, before Spawn has
        // placed it.
        s->SetActive(false);
        p.cached.emplace_back(s);
    }
}

void InstancePools::KeepAcrossLoads(Scenit& tmpl, bool keep) {
    Pool& p = PoolOf(tmpl);
    p.keep = keep;
    if (keep && p.container) Container(p);
}

bool InstancePools::IsSpawned(const Scenit* instance) const {
    Handle<Scenit> h(const_cast<Scenit*>(instance));
    for (const Pool& p : pools_)
        for (const auto& s : p.spawned)
            if (s == h && s) return true;
    return false;
}

size_t InstancePools::SpawnedCount(const Scenit& tmpl) const {
    const Pool* p = Find(tmpl);
    return p ? static_cast<size_t>(std::count_if(p->spawned.begin(), p->spawned.end(),
                                                 [](const Handle<Scenit>& h) { return h && !h->destroyPending(); }))
             : 0;
}

size_t InstancePools::CachedCount(const Scenit& tmpl) const {
    const Pool* p = Find(tmpl);
    return p ? static_cast<size_t>(std::count_if(p->cached.begin(), p->cached.end(),
                                                 [](const Handle<Scenit>& h) { return h && !h->destroyPending(); }))
             : 0;
}

void InstancePools::OnFrameUpdate() {
    if (later_.empty()) return;
    World* w = World::Current();
    double now = w ? w->time() : 0;
    std::vector<Later> due;
    for (auto it = later_.begin(); it != later_.end();) {
        // The small slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = later_.erase(it);
        } else {
            ++it;
        }
    }
    // Despawn runs only after the loop over `later_` has ended, because callbacks may ask for
    // further delayed despawns and change that vector.
    for (auto& d : due)
        if (Scenit* s = d.instance.get()) Despawn(s);
}

}  // namespace Hostrun
