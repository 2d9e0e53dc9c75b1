#pragma once
// Sorting-order setters for the renderers of effect objects: sprite,
// particle-system, mesh and trail renderers, on one object or down its tree.
// Each setter writes only where the renderer exists and has another order.
#include "framework/core/app/MonoSingleton.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

class ParticleMgr : public Ostra::TMonoSingleton<ParticleMgr> {
public:
    // The four setters on `target`, and on every descendant with `isRecursion`.
    void SetRenderSortingLayer(Hostrun::Scenit* target, int order, bool isRecursion);

    // By object.
    void SetSpriteRenderSortingLayer(Hostrun::Scenit* target, int order);
    // The renderer on the object of its particle system.
    void SetParticleSystemSortingLayer(Hostrun::Scenit* target, int order);
    void SetMeshRenderSortingLayer(Hostrun::Scenit* target, int order);
    // The first renderer on the object of its trail renderer.
    void SetTrailRendererSortingLayer(Hostrun::Scenit* target, int order);

    // By component.
    void SetSpriteRenderSortingLayerBySpriteRenderer(Hostrun::SpriteRenderer* renderer, int order);
    void SetParticleSystemSortingLayer(Hostrun::ParticleSystem* system, int order);
    void SetMeshRenderSortingLayer(Hostrun::MeshRenderer* renderer, int order);
    void SetTrailRendererSortingLayer(Hostrun::TrailRenderer* trail, int order);
};

}  // namespace Tambro::Game
