#pragma once
// The orientation group of the framework's conveniences: the screen's
// orientation together with the UI root canvas's reference resolution.
// Main thread only.
namespace Ostra::CustomExtensions {

// Portrait: the screen portrait and the reference 750 x 1334. Otherwise
// landscape left, then automatic rotation between the two landscape
// orientations only, and the reference 1334 x 750. Without a UI root canvas
// scaler only the screen turns (with an error).
void SetGameOrientatio(bool isPortrait);

}  // namespace Ostra::CustomExtensions
