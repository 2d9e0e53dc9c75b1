#pragma once
// The direction of a list, shared by the list views and the scroll snapping,
// and where the simple lists place an item across their axis.
#include <cstdint>

namespace Ostra {

// Vertical: items run downwards and only vertical scrolling is allowed;
// Horizontal: items run to the right, horizontal scrolling only.
enum class Layout : int32_t { Vertical = 0, Horizontal = 1 };

// Across the list's axis: Left, Mid, Right for a vertical list, Top, Mid,
// Bottom for a horizontal one (Top at the top edge: see ListViews.h).
enum class Alignment : int32_t { Left = 0, Mid = 1, Right = 2, Top = 3, Bottom = 4 };

}  // namespace Ostra
