#pragma once
// Effects driven through materials and colours: the circular reveal of the
// transition fade, the clip rectangle of particle effects inside a scroll
// view, a list that fades towards its first items, and particle effects put
// above their canvas. The shaders that read "_Radium" and the four clip
// floats are assets outside this library; only the property names and the
// values written are fixed here.
#include <functional>
#include <string>

#include "framework/ui/effects/MaterialAsset.h"
#include "platform/render/Render.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Ostra {

// Writes its radius to its material's "_Radium" and gives the material to its
// raw image every frame, so a tween of the radius shows at once. FadeIn runs
// the radius from 0.46 down to -0.1, FadeOut back up (in-quad); each calls
// back at its end. Destroying the component ends its tween without a call.
class SwitchAnimShaderEffect : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::RawImage> m_Image;
    float m_FadeInDuration = 1;
    float m_FadeOutDuration = 1;
    float m_Radium = 0.5f;

    Hostrun::Material* material() const;
    void material(Hostrun::Material* m);

    // Once: the raw image on its own scenit unless one is set.
    void InitEnvironment();
    void FadeIn(std::function<void()> callBack);
    void FadeOut(std::function<void()> callBack);

    void OnCreated() override;
    void OnFrame() override { Step(); }
    // Fields: "image" (a path), "material" (a built-in MaterialAsset),
    // "fadeInDuration", "fadeOutDuration", "radium".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    void Step();
    Hostrun::Material* m_Material = nullptr;
    Hostrun::Handle<MaterialAsset> m_MaterialAsset;  // keeps a template's material alive
    bool m_HasInit = false;
    std::string m_ImagePath;
};

// Every frame its graphic's alpha follows its place among its siblings: with n
// of them and i its index, step = min(m_MaxStep, 1 / n) and alpha =
// max(0.2, min(1 - step * (n - i), 1)); the last is the most opaque.
class AlphaGradient : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::Graphic> m_Target;
    float m_MaxStep = 0.2f;

    void OnCreated() override;
    void OnFrame() override;
    // Field: "maxStep".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;
};

// Every frame: its own rectangle placed where its position falls in the root
// canvas (UIRootSeam), divided by 100, into "_MinX", "_MinY", "_MaxX" and
// "_MaxY" of the material of every active particle system's renderer under
// it. A frame in which the position cannot be mapped is skipped.
class EffectMask : public Hostrun::Behaviour {
public:
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    void OnFrame() override;
};

class UIEffectHelper {
public:
    UIEffectHelper() = delete;
    // `offsetOrder` above the sorting order of the nearest canvas at or above
    // `parent`; `offsetOrder` itself without one.
    static int GetLayerOffset(Hostrun::Scenit* parent, int offsetOrder);
    // Moves `effectRoot` under `parent`, keeping its world placement, and
    // gives every renderer below it (inactive ones included) that order.
    static void AddUIEffect(Hostrun::Scenit* parent, Hostrun::Scenit* effectRoot, int offsetOrder);
};

}  // namespace Ostra
