/*
 * Hands out copies of one coin template through the shared instance pools and remembers them, so
 * that all can be taken back at once. Build must succeed first: it makes the template that the
 * pools use as their key, and until then Spawn returns null and the counts are 0. The coins are
 * held by handles, as they can be destroyed elsewhere while still listed.
 */
#include "game/flow/gameplay/FlyCoinPool.h"

#include <algorithm>

#include "platform/assets/Template.h"
#include "framework/core/log/Log.h"
#include "platform/pool/InstancePools.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

bool FlyCoinPool::Build(const std::string& templatePath, int preload) {
    // A second call changes nothing, not even the preload count. After a failed load m_Template is
    // still empty, so a later call tries again with the same loader.
    if (m_Template) return true;
    if (!m_Loader) m_Loader = Ostra::ResLoader::Allocate("FlyCoinPool");
    // The cast gives null both for an asset that did not load and for one of another type.
    auto* prefab = dynamic_cast<Hostrun::TemplateAsset*>(m_Loader->LoadSync(templatePath));
    if (!prefab) {
        Ostra::Log::e("FlyCoinPool: no template " + templatePath);
        return false;
    }
    // The pool's original sits switched off beside the pool.
    Hostrun::Scenit* holder = Hostrun::Scenit::Create("FlyCoinTemplate", scenit());
    // Switched off before the template is copied under it, so the original is not active in
    // between.
    holder->SetActive(false);
    m_Template = prefab->Instantiate(holder);
    Hostrun::InstancePools& pools = Hostrun::InstancePools::Current();
    pools.KeepAcrossLoads(*m_Template);
    pools.Preload(*m_Template, preload);
    return true;
}

Hostrun::Scenit* FlyCoinPool::Spawn(Hostrun::Vec3 position, Hostrun::Quat rotation, Hostrun::Scenit* parent,
                                    bool worldPositionStays) {
    if (!m_Template) return nullptr;
    Hostrun::Scenit* coin = Hostrun::InstancePools::Current().Spawn(*m_Template, position, rotation, parent);
    if (!coin) return nullptr;
    // The pool has placed the coin by world values; here the same numbers are set again as local
    // ones. Under an unturned, unscaled parent at x = 10, position x = 1 ends at world x = 11.
    if (!worldPositionStays) {
        coin->SetLocalPosition(position);
        coin->SetLocalRotation(rotation);
    }
    // Drops the handles of destroyed coins at each spawn. Recycled coins that still exist stay
    // listed.
    std::erase_if(m_Spawned, [](const Hostrun::Handle<Hostrun::Scenit>& h) { return !h; });
    m_Spawned.emplace_back(coin);
    return coin;
}

void FlyCoinPool::Recycle(Hostrun::Scenit* coin, float delay) {
    if (coin) Hostrun::InstancePools::Current().Despawn(coin, delay);
}

void FlyCoinPool::RecycleAll() {
    Hostrun::InstancePools& pools = Hostrun::InstancePools::Current();
    // A listed coin may be gone, already back in the pool, or listed twice after being reused. The
    // IsSpawned test keeps each from being despawned when it is not out.
    for (auto& coin : m_Spawned)
        if (Hostrun::Scenit* c = coin.get(); c && pools.IsSpawned(c)) pools.Despawn(c);
    m_Spawned.clear();
}

size_t FlyCoinPool::cachedCount() const {
    return m_Template ? Hostrun::InstancePools::Current().CachedCount(*m_Template) : 0;
}

size_t FlyCoinPool::spawnedCount() const {
    return m_Template ? Hostrun::InstancePools::Current().SpawnedCount(*m_Template) : 0;
}

void FlyCoinPool::OnDestroyed() {
    if (m_Loader) m_Loader->Recycle2Cache();
    m_Loader = nullptr;
}

}  // namespace Tambro::Game
