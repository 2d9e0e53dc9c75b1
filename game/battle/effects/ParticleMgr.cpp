/*
 * Gives the renderers of an object, or of its whole tree, one sorting order. The overloads that
 * take an object look up the component and pass it to the overload for that component, and all of
 * them end in SetOrder, the one place that writes. A null object or component is dropped on the
 * way, so the lookups pass their results on unchecked.
 */
#include "game/battle/effects/ParticleMgr.h"

namespace Tambro::Game {

using Hostrun::Renderer;
using Hostrun::Scenit;

namespace {
void SetOrder(Renderer* r, int order) {
    if (r && r->sortingOrder != order) r->sortingOrder = order;
}
}  // namespace

void ParticleMgr::SetRenderSortingLayer(Scenit* target, int order, bool isRecursion) {
    if (!target) return;
    SetSpriteRenderSortingLayer(target, order);
    SetParticleSystemSortingLayer(target, order);
    SetMeshRenderSortingLayer(target, order);
    SetTrailRendererSortingLayer(target, order);
    if (!isRecursion) return;
    // Each child runs through the four setters itself before its own children do, so the whole
    // subtree ends up with the same order.
    for (const auto& child : target->children()) SetRenderSortingLayer(child.get(), order, true);
}

void ParticleMgr::SetSpriteRenderSortingLayer(Scenit* target, int order) {
    if (target) SetSpriteRenderSortingLayerBySpriteRenderer(target->GetBehaviour<Hostrun::SpriteRenderer>(), order);
}

void ParticleMgr::SetParticleSystemSortingLayer(Scenit* target, int order) {
    if (target) SetParticleSystemSortingLayer(target->GetBehaviour<Hostrun::ParticleSystem>(), order);
}

void ParticleMgr::SetMeshRenderSortingLayer(Scenit* target, int order) {
    if (target) SetMeshRenderSortingLayer(target->GetBehaviour<Hostrun::MeshRenderer>(), order);
}

void ParticleMgr::SetTrailRendererSortingLayer(Scenit* target, int order) {
    if (target) SetTrailRendererSortingLayer(target->GetBehaviour<Hostrun::TrailRenderer>(), order);
}

void ParticleMgr::SetSpriteRenderSortingLayerBySpriteRenderer(Hostrun::SpriteRenderer* renderer, int order) {
    SetOrder(renderer, order);
}

void ParticleMgr::SetParticleSystemSortingLayer(Hostrun::ParticleSystem* system, int order) {
    // The order belongs to the renderer, not to the system, hence the second lookup on the
    // system's own object.
    if (system) SetOrder(system->scenit()->GetBehaviour<Hostrun::ParticleSystemRenderer>(), order);
}

void ParticleMgr::SetMeshRenderSortingLayer(Hostrun::MeshRenderer* renderer, int order) { SetOrder(renderer, order); }

void ParticleMgr::SetTrailRendererSortingLayer(Hostrun::TrailRenderer* trail, int order) {
    if (trail) SetOrder(trail->scenit()->GetBehaviour<Renderer>(), order);
}

}  // namespace Tambro::Game
