#pragma once
// Where content sits in a rectangle: nine anchors, rows from the top.
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace Hostrun {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0, 0.5 or 1 across (left to right) and down (top to bottom).
inline float AlignmentAcross(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AlignmentDown(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }
// The anchor as a point of a unit rectangle, y up (UpperLeft is (0, 1)).
inline Vec2 AnchorPivot(TextAnchor a) { return {AlignmentAcross(a), 1 - AlignmentDown(a)}; }

// A template field naming an anchor ("UpperLeft" ... "LowerRight").
void ReadTextAnchor(const nlohmann::json& j, const char* key, TextAnchor& anchor);

}  // namespace Hostrun
