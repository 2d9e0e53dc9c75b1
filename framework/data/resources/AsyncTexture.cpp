/*
 * Fills a raw image with a texture loaded by path. Creation and a changed path both lead to
 * LoadTexture, which blanks the image, releases the previous resource and starts an asynchronous
 * load. OnTextureLoaded then shows the result if the path still matches.
 */
#include "framework/data/resources/AsyncTexture.h"

#include <nlohmann/json.hpp>

#include "framework/core/app/MonoSingleton.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

AsyncTexture::AsyncTexture(const AsyncTexture& other)
    : Hostrun::Behaviour(other), m_TexturePath(other.m_TexturePath), m_AutoHide(other.m_AutoHide) {}

void AsyncTexture::texturePath(const std::string& path) {
    if (path != m_TexturePath) LoadTexture(path);
}

void AsyncTexture::sprite(Hostrun::Sprite* sprite) {
    Hostrun::RawImage* image = m_RawImage.get();
    if (!image) return;
    image->SetTexture(sprite ? sprite->texture() : nullptr);
    image->SetEnabled(sprite != nullptr);
}

void AsyncTexture::OnCreated() {
    if (!m_RawImage && scenit()) m_RawImage = scenit()->GetBehaviour<Hostrun::RawImage>();
    LoadTexture(m_TexturePath);
}

void AsyncTexture::OnDestroyed() {
    // While the application quits, the pointer is just dropped and the loader is not touched.
    if (m_ResLoader && !MonoSingleton::isApplicationQuit()) m_ResLoader->Recycle2Cache();
    m_ResLoader = nullptr;
}

void AsyncTexture::Read(const nlohmann::json& j) {
    // A field absent from the JSON keeps its present value.
    m_TexturePath = j.value("m_TexturePath", m_TexturePath);
    m_AutoHide = j.value("m_AutoHide", m_AutoHide);
}

void AsyncTexture::LoadTexture(const std::string& path) {
    Hostrun::RawImage* image = m_RawImage.get();
    if (!image) return;
    image->SetTexture(nullptr);
    if (m_AutoHide) image->SetEnabled(false);
    if (m_ResLoader) m_ResLoader->ReleaseAllRes();
    // Stored before the load starts, because OnTextureLoaded compares the answer with it.
    m_TexturePath = path;
    if (path.empty()) return;
    if (!m_ResLoader) m_ResLoader = ResLoader::Allocate("AyncTexture");
    if (!m_ResLoader) return;
    m_ResLoader->Add2Load(path, ResListener(this, &AsyncTexture::OnTextureLoaded), true);
    m_ResLoader->LoadAsync();
}

void AsyncTexture::OnTextureLoaded(bool success, IRes* res) {
    // If the path went from "a" to "b", an answer named "a" differs from "b" and is dropped.
    if (!success || !res || res->name() != m_TexturePath) return;
    Hostrun::RawImage* image = m_RawImage.get();
    Hostrun::Asset* loaded = res->asset();
    if (!image || !loaded) return;
    if (auto* texture = dynamic_cast<Hostrun::ImageAsset*>(loaded)) image->SetTexture(texture);
    image->SetEnabled(true);
}

}  // namespace Ostra
