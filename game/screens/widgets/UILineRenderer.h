#pragma once
// A UI graphic that draws a polyline through its points, LineThickness wide,
// as one quad per segment. The first and last segments are 24 units long
// caps that take the two outer quarters of the texture across its width; the
// segments between take its middle column. Points are in the rectangle's
// units, or fractions of its size with relativeSize; margins shrink the area
// and centre it. Fewer than two points become two at (0, 0), which draw
// nothing visible.
//
// Template fields: "points" ([[x, y], ...]), "lineThickness", "useMargins",
// "margin" [x, y], "relativeSize", "uvRect" [x, y, width, height], "texture"
// (a picture's resource path). Main thread only.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"

namespace Hostrun {
class ImageAsset;
}

namespace Tambro::Game {

class UILineRenderer : public Hostrun::Graphic {
public:
    static constexpr float kCapLength = 24;

    float LineThickness = 2;
    bool UseMargins = false;
    Hostrun::Vec2 Margin;
    std::vector<Hostrun::Vec2> Points;
    bool relativeSize = false;

    // The last point when there are two or more, else (0, 0); setting it
    // changes nothing with fewer than two.
    Hostrun::Vec2 lastPoint() const;
    void lastPoint(Hostrun::Vec2 point);
    Hostrun::ImageAsset* texture() const { return m_Texture.get(); }
    void texture(Hostrun::ImageAsset* texture);
    const Hostrun::Rect& uvRect() const { return m_UVRect; }
    void uvRect(const Hostrun::Rect& rect);
    // The texture, or plain white (null) without one.
    Hostrun::ImageAsset* mainTexture() const override { return m_Texture.get(); }

    // Two points at (0, 0).
    void ResetPoints();
    // `point` turned by `angles` (Euler degrees) about `pivot`.
    static Hostrun::Vec3 RotatePointAroundPivot(Hostrun::Vec3 point, Hostrun::Vec3 pivot, Hostrun::Vec3 angles);

    void Read(const nlohmann::json& fields) override;

protected:
    void OnPopulateMesh(Hostrun::VertexHelper& vh) override;

private:
    void SetVbo(Hostrun::VertexHelper& vh, const Hostrun::Vec3 (&corners)[4], const Hostrun::Vec2 (&uvs)[4]) const;

    Hostrun::Handle<Hostrun::ImageAsset> m_Texture;
    Hostrun::Rect m_UVRect{0, 0, 1, 1};
};

}  // namespace Tambro::Game
