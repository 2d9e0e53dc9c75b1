/*
 * Runs the model stage behind a UI picture. Read keeps three paths, and Resolve turns them into
 * handles; the calls that use the camera, root or lights resolve again first, so an object that
 * was missing earlier can still be picked up. Models come in through LoadRes, while opening or
 * closing the lights also resets the root's rotation, and closing removes the models.
 */
#include "game/battle/render/RenderCamMgr.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/assets/Template.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Fields.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Scenit;

void RenderCamMgr::Resolve() {
    Hostrun::Fields::ResolveInto(renderCam, scenit(), m_CamPath);
    // A root or light handle that is already filled is kept, so one assigned from code wins over
    // its path.
    if (!m_RootPath.empty() && !transFreaksRoot) transFreaksRoot = Hostrun::Fields::Resolve(scenit(), m_RootPath);
    if (!m_LightPath.empty() && !lightRoot) lightRoot = Hostrun::Fields::Resolve(scenit(), m_LightPath);
}

void RenderCamMgr::OnCreated() { Resolve(); }

void RenderCamMgr::OnDestroyed() {
    // The member is cleared as the loader is handed back, so it cannot be recycled twice. During
    // application quit the loader is left alone.
    if (m_ResLoader && !isApplicationQuit()) std::exchange(m_ResLoader, nullptr)->Recycle2Cache();
}

Hostrun::RenderTexture* RenderCamMgr::GetTexture() {
    Resolve();
    return renderCam ? renderCam->targetTexture() : nullptr;
}

Hostrun::Sprite* RenderCamMgr::GetRenderSprite() {
    Hostrun::RenderTexture* rt = GetTexture();
    if (!rt || !rt->image()) return nullptr;
    // An empty region is the whole picture; the pixels are the texture's own.
    auto sprite = std::make_unique<Hostrun::Sprite>(rt->name(), rt->image());
    sprite->SetPivot({0.5f, 0.5f});
    // Adopt takes over ownership, so the caller gets a plain pointer. Each call builds a new
    // sprite.
    return static_cast<Hostrun::Sprite*>(Hostrun::Assets::Adopt(std::move(sprite)));
}

Scenit* RenderCamMgr::LoadFreak(const std::string& resName) {
    Resolve();
    return LoadRes(resName, transFreaksRoot.get());
}

Scenit* RenderCamMgr::LoadRes(const std::string& resName, Scenit* parent) {
    if (!m_ResLoader) m_ResLoader = Ostra::ResLoader::Allocate("RenderCamMgr");
    // The cast gives null both for a failed load and for a resource that is not a template.
    auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(m_ResLoader->LoadSync(resName));
    if (!tmpl) return nullptr;
    Scenit* s = tmpl->Instantiate(parent);
    s->SetName(resName);
    return s;
}

void RenderCamMgr::ReleaseRes(const std::string& resName) {
    if (m_ResLoader) m_ResLoader->ReleaseRes(resName);
}

void RenderCamMgr::ResetRoot() {
    Resolve();
    if (Scenit* root = transFreaksRoot.get()) {
        // Tweens stop before the rotation is reset; one still running could turn the root again.
        Hostrun::Tweens::Kill(root);
        root->SetLocalRotation({});
    }
}

void RenderCamMgr::OpenLight() {
    Resolve();
    if (Scenit* light = lightRoot.get()) light->SetActive(true);
    ResetRoot();
}

void RenderCamMgr::CloseLight() {
    Resolve();
    if (Scenit* light = lightRoot.get()) light->SetActive(false);
    ResetRoot();
    ClearAllModel();
}

void RenderCamMgr::ClearAllModel() {
    Resolve();
    Scenit* root = transFreaksRoot.get();
    if (!root) return;
    // The children are copied out first, because destroying one changes the list being walked.
    std::vector<Scenit*> children;
    for (const auto& c : root->children()) children.push_back(c.get());
    for (Scenit* c : children) Scenit::DestroyImmediate(c);
}

void RenderCamMgr::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "renderCam", m_CamPath);
    Hostrun::Fields::Read(j, "transFreaksRoot", m_RootPath);
    Hostrun::Fields::Read(j, "lightRoot", m_LightPath);
}

}  // namespace Tambro::Game
