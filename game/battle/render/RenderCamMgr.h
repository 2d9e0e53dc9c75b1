#pragma once
// A stage that shows models inside the UI: a camera drawing into a render
// texture, a root the shown models are placed under and the object holding
// that stage's lights, all three from the scene that carries the component.
//
// What a caller must know: models load through the component's own loader
// (labelled "RenderCamMgr", taken on the first load) and live under the root
// until ClearAllModel or CloseLight destroys them.
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class RenderCamMgr : public Ostra::TMonoSingleton<RenderCamMgr> {
public:
    Hostrun::Handle<Hostrun::Camera> renderCam;
    Hostrun::Handle<Hostrun::Scenit> transFreaksRoot;
    Hostrun::Handle<Hostrun::Scenit> lightRoot;

    // A sprite over the whole of the camera's texture (same pixels, pivot at
    // the centre); null without the camera or its texture.
    Hostrun::Sprite* GetRenderSprite();
    Hostrun::RenderTexture* GetTexture();
    Hostrun::Scenit* LoadFreak(const std::string& resName);
    // The resource's template built under `parent` and named after the
    // resource; null when it does not load (the loader logs why).
    Hostrun::Scenit* LoadRes(const std::string& resName, Hostrun::Scenit* parent);
    void ReleaseRes(const std::string& resName);
    void OpenLight();
    void CloseLight();
    // Destroys every direct child of the root now.
    void ClearAllModel();

    void OnCreated() override;
    void OnDestroyed() override;
    // Fields: "renderCam", "transFreaksRoot", "lightRoot" (paths).
    void Read(const nlohmann::json& fields) override;

private:
    void Resolve();
    void ResetRoot();

    Ostra::ResLoader* m_ResLoader = nullptr;
    std::string m_CamPath, m_RootPath, m_LightPath;
};

}  // namespace Tambro::Game
