#pragma once
// The battle camera's rig. Its one job in the game: AdjustCamSize fits the
// view to the screen's shape when the battle scene starts. The field is laid
// out for a portrait 16:9 screen (height over width 1.778); on a taller
// screen an orthographic camera widens its view and a perspective rig moves
// back, so the whole width of the field stays in view. It also carries a
// follow mode, shakes and a zoom tween that the game does not start.
//
// What a caller must know: the component sits on the rig in the battle scene,
// which names its camera ("cam"); the first S() records the rig's placement
// and the camera's base size, so fit only through AdjustCamSize.
#include <string>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

class GameCamMgr : public Ostra::TMonoSingleton<GameCamMgr> {
public:
    // Height over width of the screen the field is laid out for.
    static constexpr float kDesignRatio = 1.778f;

    Hostrun::Handle<Hostrun::Camera> m_Cam;
    Hostrun::Vec3 m_Offset{0, 0.5f, -2};  // from the follow target
    Hostrun::Handle<Hostrun::Scenit> m_TrsCamTarget;
    float m_SmoothSpeed = 100;  // follow rate a second
    bool m_OpenFollow = false;

    Hostrun::Camera* gameplayCamera();
    Hostrun::Vec3 camPosition() const { return scenit()->position(); }
    void camPosition(Hostrun::Vec3 p) { scenit()->SetPosition(p); }
    float baseSize() const { return m_BaseSize; }
    Hostrun::CameraShakeInstance* shakeInstance() const { return m_ShakeInstance.get(); }
    // The shaker found on the rig or under it at the first S(); the shakes
    // themselves go to the shaker's global instance.
    Hostrun::CameraShaker* shaker() const { return m_Shaker.get(); }

    void OnSingletonInit() override;
    // Once, when the battle scene's controller is created.
    void AdjustCamSize();

    // The view's rectangle in world units (orthographic camera).
    Hostrun::Rect GetScreenRect();
    // Back to the placement recorded at the first S().
    void ResetCam();
    void SetFollowState(bool state) { m_OpenFollow = state; }
    void SetTargeter(Hostrun::Scenit* target) { m_TrsCamTarget = target; }
    void AddCamTarget(Hostrun::Scenit* trsTarget) { SetTargeter(trsTarget); }
    void SetOffset(Hostrun::Vec3 offset) { m_Offset = offset; }

    // The kept sustained shake: started, or its modifiers set and faded in.
    void StartShakeCam(float magn, float rough, float fadeInTime);
    void StopShakeCam(float fadeOutTime);
    // Lets the kept shake be deleted once inactive and forgets it.
    void CleanCam();
    // A one-shot shake with the shaker's default influences.
    void ShakeExtraOnce(float magn, float rough, float fadeTime);
    // Tweens the orthographic size to the base size times `sizeRate`.
    void SmoothCam(float sizeRate, float duration);

    void OnCreated() override;
    // The follow step.
    void OnAfterFrame() override;
    // Fields: "cam" (a path), "offset", "smoothSpeed", "openFollow".
    void Read(const nlohmann::json& fields) override;

private:
    void ResolveCam();

    Hostrun::Handle<Hostrun::CameraShaker> m_Shaker;
    Hostrun::Handle<Hostrun::CameraShakeInstance> m_ShakeInstance;
    Hostrun::Vec3 m_OriginPos;
    Hostrun::Vec3 m_OriginRotate;
    float m_BaseSize = 0;
    std::string m_CamPath;
};

}  // namespace Tambro::Game
