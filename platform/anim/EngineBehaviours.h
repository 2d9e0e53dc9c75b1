#pragma once
// Allows the engine's own behaviours (audio sources, particle systems,
// skeletal animators, animated UI elements, mesh filters, clip animations,
// animators, box colliders) in Registry<Behaviour>, so that templates can
// name them. Once, at start-up,
// before templates load.
namespace Hostrun {
void RegisterEngineBehaviours();
}
