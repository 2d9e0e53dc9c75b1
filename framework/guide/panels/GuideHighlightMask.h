#pragma once
// Feeds a cut-out mask material, every frame, with the viewport rectangle of
// a target UI node: "_CenterX", "_CenterY", the half extents "_Width" and
// "_Height" (less 2 %), "_Radio" (the UI camera's height over width), the
// integer "_Shape", for CircleSquare the corner radius "_Radium", and, when
// the target lies in a scroll view, "_CheckEdge" 1 with the scroll view's
// rectangle in "_Edge" (x0, y0, x1, y1), else "_CheckEdge" -1. All in
// viewport fractions. Without a target or a material it does nothing.
//
// The engine's cut-out shader ("Hostrun/Cutout") draws from these: the
// shipped mask panel's shade is a raw image with this component and the
// material "Materials/GuideHighlightMask", which shades all but the target
// (all of the screen while it has none). Template fields: "shape" ("NONE",
// "Square", "Circle", "CircleSquare"), "material" (a built-in material's
// path), "rawImage" (path to a RawImage; default: the one on its own scenit),
// "target" (path to the node) and "radiumRadio". Main thread only.
#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class RawImage;
class RectTransform;
struct Material;
}  // namespace Hostrun

namespace Ostra {

class GuideHighlightMask : public Hostrun::Behaviour {
public:
    enum class Shape : int32_t { NONE = 0, Square = 1, Circle = 2, CircleSquare = 3 };

    GuideHighlightMask() = default;
    GuideHighlightMask(const GuideHighlightMask& other);

    Shape shape() const { return m_Shape; }
    void shape(Shape s) { m_Shape = s; }
    float radiumRadio() const { return m_RadiumRadio; }
    void radiumRadio(float r) { m_RadiumRadio = r; }
    Hostrun::RectTransform* target() const { return m_Target.get(); }
    // A new target's scroll view is looked up again.
    void target(Hostrun::RectTransform* t);
    Hostrun::Material* material() const { return m_Material; }
    void material(Hostrun::Material* m) { m_Material = m; }
    float radio() const { return m_Radio; }

    void OnCreated() override;
    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Shape m_Shape = Shape::Square;
    Hostrun::Handle<Hostrun::RectTransform> m_Target;
    Hostrun::Material* m_Material = nullptr;  // not owned
    Hostrun::Handle<Hostrun::RawImage> m_RawImage;
    float m_Radio = 1;
    float m_RadiumRadio = 1;
    bool m_IsDirty = true;
    Hostrun::Vec4 m_Edge;
    bool m_NeedCheckEdge = false;
    std::string m_TargetPath, m_RawImagePath;
};

}  // namespace Ostra
