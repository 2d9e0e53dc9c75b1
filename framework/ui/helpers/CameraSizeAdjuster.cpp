/*
 * Works out the size an orthographic camera needs for a given screen and writes it to the camera.
 * Read only stores the camera's path; OnCreated resolves it, falls back to a camera on its own
 * scenit, then calls Adjust. Adjust passes the current screen to ComputeSize and does nothing
 * without a camera.
 */
#include "framework/ui/helpers/CameraSizeAdjuster.h"

#include "platform/device/Screen.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

float CameraSizeAdjuster::ComputeSize(Hostrun::Vec2 screen) const {
    const float ppu = m_ReferencePixelsPerUnit;
    // Orthographic size is half the view's height in units: 1920 pixels at 100 per unit give 9.6.
    const float h = m_ReferenceResolution.y / ppu / 2;
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.f;
    if (m_MatchMode == MatchMode::Height) {
        // The reference width would not fit across: widen to it.
        if (m_NeedFit && 2 * h * aspect < m_ReferenceResolution.x / ppu)
            return m_ReferenceResolution.x / ppu / (2 * aspect);
        return h;
    }
    // For a positive height the width cancels out, leaving screen.y / (2 * ppu): 2400 pixels give
    // 12.
    const float size = screen.x / (aspect * 2 * ppu);
    if (m_NeedFit && 2 * size < m_ReferenceResolution.y / ppu) return h;
    return size;
}

void CameraSizeAdjuster::Adjust() {
    if (Hostrun::Camera* camera = m_Camera.get()) camera->orthographicSize = ComputeSize(Hostrun::Screen::size());
}

void CameraSizeAdjuster::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Camera, scenit(), m_CameraPath);
    if (!m_Camera) m_Camera = scenit()->GetBehaviour<Hostrun::Camera>();
    Adjust();
}

void CameraSizeAdjuster::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "referenceResolution", m_ReferenceResolution);
    Hostrun::Fields::ReadEnum(j, "matchMode", m_MatchMode, {{"Width", MatchMode::Width}, {"Height", MatchMode::Height}});
    Hostrun::Fields::Read(j, "needFit", m_NeedFit);
    Hostrun::Fields::Read(j, "referencePixelsPerUnit", m_ReferencePixelsPerUnit);
    Hostrun::Fields::Read(j, "camera", m_CameraPath);
}

void CameraSizeAdjuster::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Camera, map); }

}  // namespace Ostra
