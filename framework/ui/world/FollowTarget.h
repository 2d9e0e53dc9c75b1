#pragma once
// Keeps its scenit at a transform it follows, after every frame: the target's
// position times `m_Axis` (per axis: 0 pins that axis to the offset) plus
// `m_Offset`, optionally turned to look along -offset (back at the target
// when the offset points away from it), with the world's up.
#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

class FollowTarget : public Hostrun::Behaviour {
public:
    Hostrun::Scenit* target() const { return m_Target.get(); }
    // Follows from now on, and is placed at once.
    void target(Hostrun::Scenit* value);

    Hostrun::Vec3 m_Offset;
    Hostrun::Vec3 m_Axis{1, 1, 1};
    bool m_LookAtTarget = false;

    void OnAfterFrame() override { Follow(); }
    void OnCreated() override;
    // Fields: "target" (a path), "offset", "axis", "lookAtTarget".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    void Follow();
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    std::string m_TargetPath;
};

}  // namespace Ostra
