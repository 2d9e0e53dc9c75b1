/*
 * Wires a preview camera to a UI image through a temporary render texture, then hands the camera
 * to a shared manager that spaces the previews out. The paths gathered by Read are resolved in
 * OnCreated, so Read has to come first. The manager becomes the camera's parent, which separates
 * the camera's life from that of the preview's own tree.
 */
#include "framework/ui/effects/ModelShow3D.h"

#include "framework/core/extensions/CustomExtensionsScene.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

Hostrun::RenderTexture* RenderTextureConfig::Allocate() const {
    Hostrun::RenderTexture* t = Hostrun::RenderTexture::GetTemporary(m_Size[0], m_Size[1], m_Depth, m_Format);
    t->filterMode = m_FilterMode;
    t->wrapMode = m_WrapMode;
    return t;
}

void ModelShow3D::OnCreated() {
    Hostrun::Fields::ResolveInto(m_Image, scenit(), m_ImagePath);
    Hostrun::Fields::ResolveInto(m_Camera, scenit(), m_CameraPath);
    Hostrun::RenderTexture* texture = m_Config.Allocate();
    m_RenderTexture = texture;
    if (Hostrun::Camera* camera = m_Camera.get()) {
        camera->SetTargetTexture(texture);
        camera->ResetAspect();
    }
    if (Hostrun::RawImage* image = m_Image.get()) image->SetTexture(texture->image());
    if (ModelShow3DMgr* mgr = ModelShow3DMgr::S()) mgr->AddModelShow(this);
}

void ModelShow3D::OnDestroyed() {
    if (Hostrun::RenderTexture* texture = m_RenderTexture.get()) Hostrun::RenderTexture::ReleaseTemporary(texture);
    m_RenderTexture.Reset();
    // The manager may have taken the camera out of the preview's tree, so it would stay behind
    // unless destroyed here.
    if (Hostrun::Scenit* root = cameraRoot()) Hostrun::Scenit::Destroy(root);
}

void ModelShow3D::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "image", m_ImagePath);
    Hostrun::Fields::Read(j, "camera", m_CameraPath);
    Hostrun::Vec2 size{float(m_Config.m_Size[0]), float(m_Config.m_Size[1])};
    Hostrun::Fields::Read(j, "size", size);
    m_Config.m_Size[0] = static_cast<int>(size.x);
    m_Config.m_Size[1] = static_cast<int>(size.y);
    Hostrun::Fields::Read(j, "depth", m_Config.m_Depth);
}

void ModelShow3D::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Image, map);
    Hostrun::RemapHandle(m_Camera, map);
}

void ModelShow3DMgr::AddModelShow(ModelShow3D* target) {
    Hostrun::Scenit* camera = target ? target->cameraRoot() : nullptr;
    if (!camera) return;
    camera->SetParent(scenit(), true);
    camera->SetLocalPosition(RequestNextPosition());
    camera->SetLocalScale({1, 1, 1});
    CustomExtensions::SetAllLayer(scenit(), LAYER_AVATAR_SHOW);
}

Hostrun::Vec3 ModelShow3DMgr::RequestNextPosition() {
    // The new camera is already a child when this runs, so a count of 1 means it is alone and
    // numbering restarts. Cameras one and two get x 100 and 200, and a third gets 300 even if the
    // first has gone.
    m_NextCount = scenit()->childCount() == 1 ? 1 : m_NextCount + 1;
    return {static_cast<float>(m_NextCount * m_OffsetX), 0, 0};
}

}  // namespace Ostra
