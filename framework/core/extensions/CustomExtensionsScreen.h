#pragma once
// The screen group of the framework's conveniences: pixels and
// density-independent units at the engine screen's density. A screen that
// reports no density (0 or less) counts as 160 dpi, so a pixel is a dp there
// instead of a division by zero. Main thread only.
namespace Ostra::CustomExtensions {

// pixel * 160 / dpi.
float Pixel2DP(float pixel);
// dpi / 160 * dp.
float DP2Pixel(float dp);

}  // namespace Ostra::CustomExtensions
