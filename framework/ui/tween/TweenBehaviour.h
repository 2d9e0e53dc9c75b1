#pragma once
// Tween components placed on templates: a base that can start its animation
// by itself when the component starts, and a move from a start position to an
// end position, local or in the world.
//
// What a caller must know: a position move reads its start position once, at
// the first of its creation and its first StartAnim (with
// `m_AutoSyncStartPosition`, from where the object stands then). Starting it
// again kills the move still running.
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Ostra {

class TweenBehaviour : public Hostrun::Behaviour {
public:
    // Set in the editor to replay; not read at run time.
    bool m_DebugFlag = false;
    bool m_AutoPlayOnStart = false;
    bool m_IsLoop = false;

    virtual void StartAnim(float /*delayTime*/) {}
    virtual void StopAnim() {}

    void OnFirstRun() override;
    // Fields: "autoPlayOnStart", "isLoop".
    void Read(const nlohmann::json& fields) override;
};

class PositionTweenBehaviour : public TweenBehaviour {
public:
    float m_DelayTime = 0;
    bool m_IsLocalPosition = true;
    bool m_AutoSyncStartPosition = false;
    bool m_AdjustStartPosition = true;
    Hostrun::Vec3 m_StartPos;
    Hostrun::Vec3 m_EndPosition;
    float m_Duration = 0.6f;
    Hostrun::Ease m_EaseMode = Hostrun::Ease::OutElastic;
    // Amplitude and period of the ease, in local mode only.
    float m_V0 = 0.1f;
    float m_V1 = 0.3f;

    Hostrun::Vec3 startPos() const { return m_StartPos; }
    void startPos(Hostrun::Vec3 v) { m_StartPos = v; }
    Hostrun::Vec3 endPos() const { return m_EndPosition; }
    void endPos(Hostrun::Vec3 v) { m_EndPosition = v; }
    const Hostrun::Tween& tweener() const { return m_Tweener; }

    // The delay is `delayTime` when above 0, else `m_DelayTime` when above 0.
    void StartAnim(float delayTime) override;
    // Kills the move where it is.
    void StopAnim() override;

    void OnCreated() override;
    void OnDestroyed() override { StopAnim(); }
    // Fields: "delayTime", "isLocalPosition", "autoSyncStartPosition",
    // "adjustStartPosition", "startPos" and "endPosition" [x, y, z],
    // "duration", "easeMode" (an ease name), "v0", "v1", and the base's.
    void Read(const nlohmann::json& fields) override;

private:
    void InitStart();

    Hostrun::Tween m_Tweener;
    bool m_HasInit = false;
};

}  // namespace Ostra
