/*
 * Fits the battle view to the screen, eases the rig toward a target, and runs camera shakes and a
 * zoom. The fit and the zoom start from the base size that OnSingletonInit records, which is 0
 * until the first S(). The camera is resolved from its path on demand, and callers do nothing when
 * there is none. One kept shake, held by handle, is shared by StartShakeCam, StopShakeCam and
 * CleanCam, while ShakeExtraOnce leaves no handle behind.
 */
#include "game/battle/camera/GameCamMgr.h"

#include <nlohmann/json.hpp>

#include "platform/device/Screen.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Camera;
using Hostrun::CameraShaker;
using Hostrun::Vec3;

void GameCamMgr::ResolveCam() { Hostrun::Fields::ResolveInto(m_Cam, scenit(), m_CamPath); }

Camera* GameCamMgr::gameplayCamera() {
    ResolveCam();
    return m_Cam.get();
}

void GameCamMgr::OnCreated() { ResolveCam(); }

void GameCamMgr::OnSingletonInit() {
    // The scene's controller may reach S() before this behaviour's own
    // creation hook ran.
    ResolveCam();
    m_OriginPos = scenit()->position();
    m_OriginRotate = scenit()->eulerAngles();
    m_Shaker = scenit()->GetBehaviourInChildren<CameraShaker>(true);
    if (Camera* cam = m_Cam.get()) m_BaseSize = cam->orthographicSize;
    Ostra::Log::i("InitCameraMgr");
}

void GameCamMgr::AdjustCamSize() {
    Camera* cam = gameplayCamera();
    if (!cam) return;
    // The casts matter: in whole numbers 1920 / 1080 would give 1.
    const float r = static_cast<float>(Hostrun::Screen::height()) / static_cast<float>(Hostrun::Screen::width());
    if (!cam->orthographic) {
        Vec3 p = scenit()->localPosition();
        // This scales the current z, so each further call moves the rig again. It also works on
        // wider screens: at 1536x2048, -10 becomes -7.50.
        p.z *= r / kDesignRatio;
        scenit()->SetLocalPosition(p);
    } else if (r > kDesignRatio) {
        // Starting from the base size makes this branch repeatable: at 1080x2340, 9.6 * 2.167 /
        // 1.778 = 11.70.
        cam->orthographicSize = m_BaseSize * r / kDesignRatio;
    }
}

void GameCamMgr::OnAfterFrame() {
    Hostrun::Scenit* target = m_TrsCamTarget.get();
    if (!target || !m_OpenFollow) return;
    // The clamp stops overshoot: at rate 100 a frame of 0.005 s covers half the way, and one of
    // 0.01 s or longer all of it.
    const float t = Hostrun::Clamp01(m_SmoothSpeed * Hostrun::World::Current()->deltaTime());
    const Vec3 from = scenit()->position(), to = target->position() + m_Offset;
    scenit()->SetPosition(from + (to - from) * t);
}

Hostrun::Rect GameCamMgr::GetScreenRect() {
    Camera* cam = gameplayCamera();
    if (!cam) return {};
    const float s = cam->orthographicSize, a = cam->aspect();
    const Vec3 c = cam->scenit()->position();
    // The orthographic size is half the view's height: size 10 and aspect 0.5 around (1, 2) give
    // corner (-4, -8), width 10 and height 20.
    return {c.x - s * a, c.y - s, 2 * s * a, 2 * s};
}

void GameCamMgr::ResetCam() {
    scenit()->SetPosition(m_OriginPos);
    scenit()->SetRotation(Hostrun::Quat::Euler(m_OriginRotate));
}

void GameCamMgr::StartShakeCam(float magn, float rough, float fadeInTime) {
    if (Hostrun::CameraShakeInstance* kept = m_ShakeInstance.get()) {
        kept->magnitudeModifier = magn;
        kept->roughnessModifier = rough;
        kept->StartFadeIn(fadeInTime);
        return;
    }
    if (CameraShaker* shaker = CameraShaker::Instance()) {
        Hostrun::CameraShakeInstance* s = shaker->StartShake(magn, rough, fadeInTime);
        // A shake that fades out must survive, or the next start would have nothing to retune.
        s->deleteOnInactive = false;
        m_ShakeInstance = s;
    }
}

void GameCamMgr::StopShakeCam(float fadeOutTime) {
    if (Hostrun::CameraShakeInstance* kept = m_ShakeInstance.get()) kept->StartFadeOut(fadeOutTime);
}

void GameCamMgr::CleanCam() {
    if (Hostrun::CameraShakeInstance* kept = m_ShakeInstance.get()) {
        // The flag has to be set while the handle still reaches the shake.
        kept->deleteOnInactive = true;
        m_ShakeInstance = nullptr;
    }
}

void GameCamMgr::ShakeExtraOnce(float magn, float rough, float fadeTime) {
    CameraShaker* shaker = CameraShaker::Instance();
    if (!shaker) return;
    Hostrun::CameraShakeInstance* s = shaker->ShakeOnce(magn, rough, fadeTime, fadeTime);
    s->positionInfluence = shaker->defaultPosInfluence;
    s->rotationInfluence = shaker->defaultRotInfluence;
}

void GameCamMgr::SmoothCam(float sizeRate, float duration) {
    Camera* cam = gameplayCamera();
    if (!cam) return;
    // The tween outlives this call, so it holds a handle and checks it on each use in case the
    // camera is destroyed meanwhile.
    Hostrun::Handle<Camera> h = cam;
    Hostrun::Tweens::To([h] { return h ? h->orthographicSize : 0.f; },
                        [h](float v) {
                            if (Camera* c = h.get()) c->orthographicSize = v;
                        },
                        m_BaseSize * sizeRate, duration)
        .SetTarget(cam);
}

void GameCamMgr::Read(const nlohmann::json& j) {
    Hostrun::Fields::Read(j, "cam", m_CamPath);
    Hostrun::Fields::Read(j, "offset", m_Offset);
    Hostrun::Fields::Read(j, "smoothSpeed", m_SmoothSpeed);
    Hostrun::Fields::Read(j, "openFollow", m_OpenFollow);
}

}  // namespace Tambro::Game
