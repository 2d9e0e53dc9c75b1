#pragma once
// Rescales UI elements by the ratio between the UI root canvas's size and its
// scaler's reference resolution: w = root width / reference width, h = root
// height / reference height, both the smaller of the two in KeepRatio. Takes
// the scaler and the canvas's rectangle from the panel manager's UI root when
// it is made; without them (no root, no scaler) the ratios are 1, after one
// error. Main thread only.
#include <cstdint>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class CanvasScaler;
class RectTransform;
}  // namespace Hostrun

namespace Ostra {

enum class ResolutionMode : int32_t { Normal = 0, KeepRatio = 1 };

class ResolutionHelper : public TMonoSingleton<ResolutionHelper> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::ResolutionHelper};

    // (x * w, y * h, 0).
    Hostrun::Vec3 TranslateScale(Hostrun::Vec2 standardScale, ResolutionMode mode) const;
    // Multiplies the target's local scale and anchored position, x by w and
    // y by h; z stays.
    void AdapterResolution(Hostrun::RectTransform* target, ResolutionMode mode) const;

    Hostrun::CanvasScaler* canvasScaler() const { return m_CanvasScaler.get(); }
    Hostrun::RectTransform* canvasRoot() const { return m_CanvasRoot.get(); }

    void OnSingletonInit() override;

private:
    Hostrun::Vec2 Ratios(ResolutionMode mode) const;

    Hostrun::Handle<Hostrun::CanvasScaler> m_CanvasScaler;
    Hostrun::Handle<Hostrun::RectTransform> m_CanvasRoot;
};

}  // namespace Ostra
