#pragma once
// Allows the tween components and animation behaviours in Registry<Behaviour>,
// so that templates create them by type name. A start sequence calls it once;
// calling it again does nothing.
namespace Ostra {

void RegisterTweenTypes();

}  // namespace Ostra
