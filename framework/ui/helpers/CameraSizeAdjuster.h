#pragma once
// Sizes an orthographic camera to a reference resolution: in Height mode the
// reference height fills the view, in Width mode the screen's own height at
// the reference's pixels per unit; with `m_NeedFit`, a screen that would cut
// the other reference side off gets the size that keeps it visible. It
// adjusts once when created (the camera on its own scenit unless one is
// set); call Adjust after the screen changes.
#include <string>

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Ostra {

class CameraSizeAdjuster : public Hostrun::Behaviour {
public:
    enum class MatchMode { Width = 0, Height = 1 };

    Hostrun::Vec2 m_ReferenceResolution;
    MatchMode m_MatchMode = MatchMode::Height;
    bool m_NeedFit = true;
    float m_ReferencePixelsPerUnit = 100;
    Hostrun::Handle<Hostrun::Camera> m_Camera;

    // The orthographic size for a screen of `screen` pixels.
    float ComputeSize(Hostrun::Vec2 screen) const;
    // Sets the camera's size for the screen now.
    void Adjust();

    void OnCreated() override;
    // Fields: "referenceResolution", "matchMode" ("Width", "Height"),
    // "needFit", "referencePixelsPerUnit", "camera" (a path).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    std::string m_CameraPath;
};

}  // namespace Ostra
