#pragma once
// Watches a position pass a threshold on one axis: each time the watched
// coordinate reaches the threshold, the callback runs and answers how far the
// threshold moves on. A plain object; its owner calls Update, for example once
// per frame.
#include <cstdint>
#include <functional>

#include "platform/math/Math.h"

namespace Ostra {

class PositionTrigger {
public:
    enum class DirMode : int32_t { X = 0, Y = 1, Z = 2 };
    using TargetPositionGetter = std::function<Hostrun::Vec3()>;
    // Answers the distance by which the threshold moves on.
    using OnTriggerActive = std::function<float()>;

    void Init(Hostrun::Vec3 initTriggerPos, TargetPositionGetter positionGetter, OnTriggerActive callBack,
              DirMode dirMode);
    // Reads the position once and runs the callback once per threshold step it
    // passed. A step of zero or less ends the walk (the threshold would never
    // move past the position).
    void Update();
    void AddTriggerOffset(float value);
    bool IsPassTrigger(Hostrun::Vec3 targetPosition) const;

    Hostrun::Vec3 triggerPosition() const { return m_TriggerPosition; }
    DirMode dirMode() const { return m_DirMode; }

private:
    static float& Axis(Hostrun::Vec3& v, int32_t index);
    static float Axis(const Hostrun::Vec3& v, int32_t index);

    Hostrun::Vec3 m_TriggerPosition;
    DirMode m_DirMode = DirMode::X;
    int32_t INDEX = 0;
    TargetPositionGetter m_PositionGetter;
    OnTriggerActive m_OnTriggerActive;
};

}  // namespace Ostra
