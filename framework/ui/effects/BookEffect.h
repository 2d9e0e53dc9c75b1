#pragma once
// A right-to-left page turn of a book panel: while the page is dragged, the
// turning corner follows the pointer, kept within reach of both ends of the
// spine, and the right page and the plane that clips it are turned along the
// fold. Points are in the book panel's local space with z 0. The left-to-
// right turn has no motion.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

enum class FlipMode { RightToLeft = 0, LeftToRight = 1 };

class BookEffect : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::Canvas> canvas;
    Hostrun::Handle<Hostrun::RectTransform> BookPanel;
    Hostrun::Handle<Hostrun::Image> ClippingPlane;
    Hostrun::Handle<Hostrun::Image> Right;
    float radius1 = 0, radius2 = 0;
    // Spine bottom and top, the turning corner, the bottom corners, the
    // followed point.
    Hostrun::Vec3 sb, st, c, ebr, ebl, f;
    FlipMode mode = FlipMode::RightToLeft;
    bool pageDragging = false;
    bool interactable = true;

    // The book's measures from the panel; when the component first runs.
    void Measure();
    // One step of a drag towards the pointer.
    void UpdateBook();
    void UpdateBookRTLToPoint(Hostrun::Vec3 followLocation);
    Hostrun::Vec3 Calc_C_Position(Hostrun::Vec3 followLocation);
    // The fold's angle in degrees; `t1` its foot on the spine's line.
    float Calc_T0_T1_Angle(Hostrun::Vec3 c, Hostrun::Vec3 bookCorner, Hostrun::Vec3& t1) const;
    // The fold's foot never crosses the spine.
    float normalizeT1X(float t1, Hostrun::Vec3 corner, Hostrun::Vec3 sb) const;
    // The book panel's local point of a world point, z 0.
    Hostrun::Vec3 transformPoint(Hostrun::Vec3 global) const;

    void OnFirstRun() override { Measure(); }
    void OnFrame() override;
    // Fields: "canvas", "bookPanel", "clippingPlane", "right" (paths),
    // "interactable".
    void Read(const nlohmann::json& fields) override;
    void OnCreated() override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    std::string m_CanvasPath, m_BookPath, m_ClipPath, m_RightPath;
};

}  // namespace Ostra
