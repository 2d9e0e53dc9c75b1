#pragma once
// Pools of instances of templates (scenits used as templates): Spawn takes a
// cached instance of the template, or makes one, and places it; Despawn
// deactivates it and keeps it for the next Spawn.
//
// What a caller must know:
// - A template's pool may have a capacity: instances alive (spawned and
//   cached) never exceed it, and Spawn answers null when it is reached.
// - Cached instances sit under an inactive container root; a pool kept across
//   scene loads keeps its container and cache through them. Instances
//   destroyed by anyone else are simply forgotten.
// - Delayed despawns count game time; they run in the frame's animation pass.
// Main thread only.
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Hostrun {

class InstancePools final : public WorldService {
public:
    static InstancePools& Current();

    // An active instance of `tmpl` at the world position and rotation, under
    // `parent`; null when the pool is at its capacity. Without a parent it is
    // a root of the pool's scene (so a kept pool's root instance is kept too).
    Scenit* Spawn(Scenit& tmpl, Vec3 position = {}, Quat rotation = {}, Scenit* parent = nullptr);
    // Back to its pool, now or after `delay` game seconds. A scenit that no
    // pool spawned is destroyed, with a warning.
    void Despawn(Scenit* instance, float delay = 0);
    // Every spawned instance of every pool, now; pending delays are dropped.
    void DespawnAll();

    // 0: no limit. Cached instances above a lower capacity are destroyed.
    void SetCapacity(Scenit& tmpl, int capacity);
    // Makes instances until `count` are cached (within the capacity).
    void Preload(Scenit& tmpl, int count);
    void KeepAcrossLoads(Scenit& tmpl, bool keep = true);

    bool IsSpawned(const Scenit* instance) const;
    size_t SpawnedCount(const Scenit& tmpl) const;
    size_t CachedCount(const Scenit& tmpl) const;

    void OnFrameUpdate() override;

private:
    struct Pool {
        Handle<Scenit> tmpl;
        Handle<Scenit> container;
        std::vector<Handle<Scenit>> cached, spawned;
        int capacity = 0;
        bool keep = false;
        void Prune();
    };
    struct Later {
        Handle<Scenit> instance;
        double due;
    };
    Pool& PoolOf(Scenit& tmpl);
    const Pool* Find(const Scenit& tmpl) const;
    Scenit* Container(Pool& p);
    Scenit* Make(Pool& p);
    void Return(Pool& p, size_t spawnedIndex);

    std::vector<Pool> pools_;
    std::vector<Later> later_;
};

}  // namespace Hostrun
