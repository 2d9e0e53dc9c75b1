#pragma once
// Allows the list views, their item views, the looping scroll view and the
// scroll-view helpers in Registry<Behaviour>, so that templates create them
// by type name. A start sequence calls it once; calling it again does nothing.
namespace Ostra {

void RegisterListTypes();

}  // namespace Ostra
