#pragma once
// Places a pop-up at the pointer: the pop-up opens away from the half of the
// screen the pointer is in (its corner at the pointer), unless that would
// leave this component's rectangle at the left or the bottom, and grows from
// nothing over `m_AnimTime` seconds (0: no growth). The pointer is seen
// through the UI camera (UIRootSeam), or over the screen without one.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

class PositionAdjuster : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::RectTransform> m_Root;
    Hostrun::Vec2 m_Offset;
    float m_AnimTime = 0.2f;
    Hostrun::Ease m_AnimEase = Hostrun::Ease::OutQuint;
    Hostrun::Vec2 m_CenterVec{0.5f, 0.5f};

    void AdjustPosition();

    void OnCreated() override;
    // Fields: "root" (a path), "offset", "animTime", "animEase" ("OutQuint"),
    // "centerVec".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Handle<Hostrun::RectTransform> m_ParentRect;
    std::string m_RootPath;
};

}  // namespace Ostra
