#pragma once
// A 3D model shown inside the UI: the preview's camera draws into a
// temporary render texture that a raw image shows. Every preview camera is
// moved under one manager, 100 units along x from the one before, on the
// avatar layer (9), so previews never see each other's models (placed under
// each camera by their author). The texture is released and the camera
// destroyed with the preview.
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "framework/ui/root/LayerDefine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Ostra {

struct RenderTextureConfig {
    int m_Size[2] = {256, 256};
    int m_Depth = 24;  // bits of the depth buffer
    Hostrun::RenderTextureFormat m_Format = Hostrun::RenderTextureFormat::ARGBHalf;
    Hostrun::FilterMode m_FilterMode = Hostrun::FilterMode::Bilinear;
    Hostrun::TextureWrapMode m_WrapMode = Hostrun::TextureWrapMode::Clamp;
    bool m_ReadWrite = false;  // not read

    // A temporary texture of these settings.
    Hostrun::RenderTexture* Allocate() const;
};

class ModelShow3D : public Hostrun::Behaviour {
public:
    ModelShow3D() = default;
    // A copy has its own texture, made when it is created.
    ModelShow3D(const ModelShow3D& other)
        : Behaviour(other), m_Image(other.m_Image), m_Camera(other.m_Camera), m_Config(other.m_Config) {}

    Hostrun::Handle<Hostrun::RawImage> m_Image;
    Hostrun::Handle<Hostrun::Camera> m_Camera;
    RenderTextureConfig m_Config;

    Hostrun::Scenit* cameraRoot() const { return m_Camera ? m_Camera->scenit() : nullptr; }
    Hostrun::RenderTexture* renderTexture() const { return m_RenderTexture.get(); }

    void OnCreated() override;
    void OnDestroyed() override;
    // Fields: "image", "camera" (paths), "size" ([w, h]), "depth".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::RenderTexture> m_RenderTexture;
    std::string m_ImagePath, m_CameraPath;
};

class ModelShow3DMgr : public TMonoSingleton<ModelShow3DMgr> {
public:
    static constexpr int LAYER_AVATAR_SHOW = LayerDefine::LAYER_AVATAR_SHOW;
    int m_OffsetX = 100;

    void AddModelShow(ModelShow3D* target);
    // The next free place along x; the count starts again when the manager
    // holds exactly one camera.
    Hostrun::Vec3 RequestNextPosition();

private:
    int m_NextCount = 0;
};

}  // namespace Ostra
