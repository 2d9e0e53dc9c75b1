#pragma once
// The SDK start-up, in its least form until the outside SDKs are built: Init
// asks for the device permissions, and the first answer sends
// OnPemissionCallBack (2000028) once per run, which the game's start waits
// for. A stand-in answers the request at the next frame, once per permission,
// unless answers are held (tests): then AnswerPermissions gives them.
// Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "framework/core/app/MonoSingleton.h"

namespace Ostra {

class SDKMgr : public TMonoSingleton<SDKMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::SDKMgr};
    static constexpr std::array<std::string_view, 3> kPermissions = {
        "android.permission.READ_PHONE_STATE", "android.permission.WRITE_EXTERNAL_STORAGE",
        "android.permission.ACCESS_COARSE_LOCATION"};

    // "Init[SDKMgr]", then the permission request.
    void Init();
    // One request for the three permissions; each answer runs the second stage.
    void CheckPermission();
    // The first call sends OnPemissionCallBack; later ones do nothing.
    void InitSDKAfterRequestPermission();
    bool permissionChecked() const { return m_PermissionChecked; }

    // Tests: while held, requests wait for AnswerPermissions.
    static void SetAnswersHeld(bool held) { s_AnswersHeld = held; }
    // Answers the pending request now; nothing when none is pending.
    void AnswerPermissions();
    bool answerPending() const { return m_AnswerPending; }

private:
    static inline bool s_AnswersHeld = false;
    bool m_PermissionChecked = false;
    bool m_AnswerPending = false;
};

}  // namespace Ostra
