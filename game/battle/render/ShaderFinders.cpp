/*
 * Looks up a shader by the name of the one a renderer's material already has and swaps it in,
 * leaving the material unchanged when nothing is found.
 */
#include "game/battle/render/ShaderFinders.h"

#include "platform/render/Render.h"
#include "framework/data/resources/ShaderFinder.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

void VeltriShaderFinder::OnCreated() {
    auto* renderer = scenit()->GetBehaviour<Hostrun::Renderer>();
    Hostrun::Material* m = renderer ? renderer->instanceMaterial() : nullptr;
    if (!m || !m->shader) return;
    if (const Hostrun::Shader* found = Ostra::ShaderFinder::FindShader(m->shader->name)) m->shader = found;
}

}  // namespace Tambro::Game
