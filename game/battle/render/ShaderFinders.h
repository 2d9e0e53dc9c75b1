#pragma once
// Shader re-binding components. VeltriShaderFinder, when created, gives the
// material of the renderer on its scenit (the renderer's own copy) the
// shader found by the name of the shader it has, so that a material loaded
// from a bundle draws with the engine's copy of that shader. The other two
// do nothing.
#include "platform/scene/Behaviour.h"

namespace Tambro::Game {

class VeltriShaderFinder : public Hostrun::Behaviour {
public:
    void OnCreated() override;
};

class VeltriUIShaderFinder : public Hostrun::Behaviour {};

class CustomShaderFinder : public Hostrun::Behaviour {
public:
    void DoFinder() {}
};

}  // namespace Tambro::Game
