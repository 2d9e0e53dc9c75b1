#pragma once
// Components that animate their object by themselves, placed on templates:
// a swing that dies out, twinkling stars, a card flip, a drifting cloud and
// an endless rotation. Their per-frame motion and waits run on game time
// (they stand still at time scale 0); their tweens on the tween runtime's
// default clock. They run while their object is active; their routines stop
// with it.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace Ostra {

// A pendulum swing about the target's forward axis whose amplitude falls by
// `m_DecalFactor` degrees a second until it is gone. A press on its object
// starts it too.
class CircleRotateAnim : public Hostrun::Behaviour, public Hostrun::IPointerDownHandler {
public:
    float m_MaxOffsetAngle = 45;
    float m_DecalFactor = 10;
    // Degrees of phase a second.
    float m_RotateSpeed = 10;
    // Draw the amplitude and decay afresh around their values at each start.
    bool m_RandomDecalFactor = false;
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    std::function<void()> OnFinish;

    // Starts the swing again; the target goes on from the angle it has.
    void StartAction();

    float currentAngle() const { return m_CurrentAngle; }
    float animDuration() const { return m_AnimDuration; }

    void OnPointerDown(Hostrun::PointerEventData& data) override;
    void OnEnabled() override;
    void OnCreated() override;
    // Fields: "maxOffsetAngle", "decalFactor", "rotateSpeed",
    // "randomDecalFactor", "target" (a path).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Routine Swing();

    float m_CurrentAngle = 0;
    float m_AnimDuration = 0;
    float m_PreRotateAngle = 0;
    float m_CurrentMaxOffsetAngle = 0;
    float m_CurrentDecalFactor = 0;
    std::string m_TargetPath;
};

// Stars that fade out and in. Without stars set, every active image under it
// (its own included) is a star.
class StarAnim : public Hostrun::Behaviour {
public:
    std::vector<Hostrun::Handle<Hostrun::Image>> m_Stars;
    // Each star twinkles for ever from the start, with times drawn once per star.
    bool m_IsAutoPlay = true;

    // Each star lights up once, a second from now.
    void ShowOnce();
    // Every 1.8 s of game time, each star lights up once, 0.8 s later.
    void ShowLoop();

    void OnCreated() override;
    // Fields: "isAutoPlay".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Routine Loop();
};

// Two pages, one shown: the front folds away across x, then the back unfolds.
// Each flip swaps which page is the front.
class FlipAnim : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::Scenit> m_FrontPage, m_BackPage;

    // 0.3 s a page, the runtime's default ease.
    void FlipPage();
    // `duration` a page; Ease::Unset for the runtime's default ease.
    void FlipPage(Hostrun::Ease easeType, float duration);

    void OnCreated() override;
    // Fields: "frontPage", "backPage" (paths).
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    std::string m_FrontPath, m_BackPath;
};

// A cloud that drifts across a rectangle of its parent's space on a sine
// path; past an edge it starts over from one of the edges at a new height.
class CloudAnim : public Hostrun::Behaviour {
public:
    Hostrun::Rect m_Rect;
    float m_SpeedX = 10;
    float m_R = 5;

    // A new path: direction, speed, height and swing. `ori` keeps the cloud
    // where it is; otherwise it starts at the edge it moves away from.
    void RandomPath(bool ori);

    float currentSpeed() const { return m_CurrentSpeed; }
    float baseY() const { return m_BaseY; }

    void OnCreated() override;
    void OnFrame() override;
    // Fields: "rect" [x, y, width, height], "speedX", "r".
    void Read(const nlohmann::json& fields) override;

private:
    float m_BaseY = 0;
    float m_CurrentSpeed = 0;
    Hostrun::Vec3 m_OriPosition;
};

// Turns an object about its local z (or y) axis for ever, a turn every
// `m_Duration` seconds, from the moment the component is enabled.
class RotateForever : public Hostrun::Behaviour {
public:
    Hostrun::Handle<Hostrun::Scenit> m_object;
    float m_Duration = 5;
    bool clockwise = true;
    bool y_Axis = false;

    // Null: its own object. A rotation it started before is killed first.
    void StartAnim(Hostrun::Scenit* m_Transform);

    void OnEnabled() override;
    void OnCreated() override;
    // Fields: "object" (a path), "duration", "clockwise", "yAxis".
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

private:
    Hostrun::Tween m_Running;
    std::string m_ObjectPath;
};

}  // namespace Ostra
