#pragma once
// The pool of flying coins the coin bar throws about: copies of one template,
// kept across scene loads, some made in advance. A behaviour on the game
// manager's scenit. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class FlyCoinPool : public Hostrun::Behaviour {
public:
    static constexpr const char* kFlyCoinTemplate = "Resources/Prefabs/FlyCoin";

    FlyCoinPool() = default;
    // The pool is not copied with its scenit.
    FlyCoinPool(const FlyCoinPool&) = delete;

    // Loads the template and prepares `preload` copies; false (logged) when
    // the template does not load.
    bool Build(const std::string& templatePath, int preload);
    bool built() const { return static_cast<bool>(m_Template); }

    // An active copy at the position and rotation (world ones, or local to
    // `parent` when !worldPositionStays); null before Build.
    Hostrun::Scenit* Spawn(Hostrun::Vec3 position, Hostrun::Quat rotation, Hostrun::Scenit* parent,
                           bool worldPositionStays);
    // Back to the pool after `delay` seconds of game time.
    void Recycle(Hostrun::Scenit* coin, float delay);
    void RecycleAll();
    size_t cachedCount() const;
    size_t spawnedCount() const;

    void OnDestroyed() override;

private:
    Ostra::ResLoader* m_Loader = nullptr;
    Hostrun::Handle<Hostrun::Scenit> m_Template;
    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_Spawned;
};

}  // namespace Tambro::Game
