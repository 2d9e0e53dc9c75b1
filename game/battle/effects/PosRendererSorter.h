#pragma once
// Orders the drawing of an object's renderers by the object's height: lower
// objects (smaller world y) draw over higher ones, one world unit of height
// spanning 100 sorting orders below `m_SortOrderBase`. Placed on templates;
// it re-orders after every frame at most every `m_DeltaCheckTime` seconds of
// game time, the first time after its first frame.
//
// What a caller must know: particle-system renderers keep their own orders;
// with `m_RunOnce` the sorter orders once and removes itself.
#include <string>
#include <vector>

#include "platform/render/Render.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Tambro::Game {

class PosRendererSorter : public Hostrun::Behaviour {
public:
    PosRendererSorter() = default;
    // A copy finds its own renderers.
    PosRendererSorter(const PosRendererSorter& other);

    // Empty: those of its scenit and active children, found at creation.
    std::vector<Hostrun::Handle<Hostrun::Renderer>> m_Renders;
    int m_SortOrderBase = -3000;
    float m_OffsetY = 0;
    bool m_RunOnce = false;
    float m_DeltaCheckTime = 0.1f;

    // Finds the renderers when none are set, then orders them.
    void Init();
    void CheckSortingOrder();
    // The order for a sorting point at world height `y`.
    int SortingOrderAt(float y) const;

    void OnCreated() override;
    void OnAfterFrame() override;
    // Fields: "renders" (paths of scenits whose renderer it orders),
    // "sortOrderBase", "offsetY", "runOnce", "deltaCheckTime".
    void Read(const nlohmann::json& fields) override;

private:
    void CollectWhenEmpty();

    float m_Timer = 0;
    std::vector<std::string> m_RenderPaths;
};

}  // namespace Tambro::Game
