/*
 * Puts a sprite loaded by name onto a sprite renderer. OnCreated finds the renderer and starts the
 * first load; Load queues the name on the component's loader, and OnSpriteLoaded hands over the
 * result.
 */
#include "framework/data/resources/AsyncSpriteRenderer.h"

#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

AsyncSpriteRenderer::AsyncSpriteRenderer(const AsyncSpriteRenderer& other)
    : Hostrun::Behaviour(other), m_SpriteName(other.m_SpriteName), m_IsAsync(other.m_IsAsync) {}

void AsyncSpriteRenderer::OnCreated() {
    if (!m_SpriteRenderer) m_SpriteRenderer = scenit()->GetBehaviour<Hostrun::SpriteRenderer>();
    if (m_SpriteRenderer) Load(m_SpriteName);
}

void AsyncSpriteRenderer::Load(const std::string& spriteName) {
    if (!m_SpriteRenderer || spriteName.empty()) return;
    // One loader serves every load: releasing its earlier resources first means that just the
    // newest sprite stays requested.
    if (m_Loader)
        m_Loader->ReleaseAllRes();
    else
        m_Loader = ResLoader::Allocate("AsyncSpriteRenderer");
    m_SpriteName = spriteName;
    m_Loader->Add2Load(spriteName, ResListener(this, &AsyncSpriteRenderer::OnSpriteLoaded), true);
    if (m_IsAsync)
        m_Loader->LoadAsync(nullptr);
    else
        m_Loader->LoadSync();
}

void AsyncSpriteRenderer::OnSpriteLoaded(bool success, IRes* res) {
    Hostrun::SpriteRenderer* renderer = m_SpriteRenderer.get();
    if (!success || !renderer) return;
    renderer->SetSprite(dynamic_cast<Hostrun::Sprite*>(res->asset()));
}

void AsyncSpriteRenderer::OnDestroyed() {
    // The member is emptied before the loader is recycled, so no code reached from that call finds
    // the old pointer here.
    if (m_Loader) std::exchange(m_Loader, nullptr)->Recycle2Cache();
}

}  // namespace Ostra
