#pragma once
// Small components beside scroll views: snapping the engine's scroll view to
// whole cells after a drag, keeping its normalized position inside 0..1, and
// starting a looping scroll view's cells when its object starts.
#include "framework/ui/lists/ListLayout.h"
#include "framework/ui/lists/ScrollSnap.h"
#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/ScrollView.h"

namespace Ostra {

// Snaps to the nearest of `count` evenly spread positions after a drag,
// biased towards the drag's direction (0.001 a pixel vertically, 0.002
// horizontally), over 0.25 s on the tween runtime's default clock. With fewer
// than two positions it does not snap.
class ScrollRectAutoAdjustPosition : public Hostrun::Behaviour,
                                     public Hostrun::IBeginDragHandler,
                                     public Hostrun::IEndDragHandler {
public:
    Layout m_Layout = Layout::Vertical;
    // The scroll view on its own object unless set.
    Hostrun::Handle<Hostrun::ScrollView> m_ScrollRect;

    void EnableAutoAdjust(int count);
    void Move2Next();
    void Move2Pre();
    void Move2Target(float percent);

    int count() const { return m_Snap.count(); }
    float cellPrecent() const { return m_Snap.cellPrecent(); }
    const Hostrun::Tween& adjustTween() const { return m_Snap.tween(); }

    void OnBeginDrag(Hostrun::PointerEventData& data) override;
    void OnEndDrag(Hostrun::PointerEventData& data) override;
    void OnCreated() override;
    void OnDestroyed() override { m_Snap.Stop(); }
    // Fields: "layout" ("Vertical", "Horizontal"), "count".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    ScrollSnap m_Snap;
    Hostrun::Vec2 m_BeginPosition;
};

// Every frame, a normalized position outside 0..1 on either axis is held in
// 0..1 and written back; inside, nothing is written.
class ScrollRectProtect : public Hostrun::Behaviour {
public:
    // The scroll view on its own object unless set.
    Hostrun::Handle<Hostrun::ScrollView> m_Rect;

    void OnCreated() override;
    void OnFrame() override;
};

// Starts the looping scroll view on its own object at item 0 when it starts.
class InitOnStart : public Hostrun::Behaviour {
public:
    void OnFirstRun() override;
};

}  // namespace Ostra
