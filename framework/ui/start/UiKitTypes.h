#pragma once
// Registers the behaviours and configuration assets of the UI kit (sound
// buttons, world-space UI, layout helpers, effects, emoji text, colour and
// clip assets) with the engine's registries, so templates and configuration
// files can name them. Once, at start-up, before templates load; calling it
// again does nothing more.
namespace Ostra {
void RegisterUiKitTypes();
}
