#pragma once
// Allows the UI's behaviours (and cameras) in Registry<Behaviour>, so that
// templates can create and configure them by type name. The start sequence
// calls it once; calling it again does nothing.
namespace Hostrun {

void RegisterUiTypes();

}  // namespace Hostrun
