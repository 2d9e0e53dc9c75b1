#pragma once
// The SDK start-up. The game's application manager calls Init once: when the
// device is online it starts the mobile backend and the analytics hub
// (otherwise a 10-second real-time timer runs Init again once it is), then
// asks for the three Android permissions in one request. Each answer runs the
// second stage: the first sets up the device account and sends
// OnPemissionCallBack (2000028), which the game's start waits for; the first
// answer that finds the device online also registers the analytics adapters
// and starts the social manager and the ad manager (SDKStartServices), once.
//
// What a caller must know: the plugin answers on its own thread, and each
// answer is handed to the main-thread queue before the second stage runs. A
// request the platform refuses (no plugin, a Java failure) is logged and
// counts as one answer, so the start still goes on. When the device was
// online at Init and is offline at the answers, the adapters, the social
// manager and the ad manager stay down for the run. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/app/MonoSingleton.h"

namespace Ostra {

class SDKMgr : public TMonoSingleton<SDKMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::SDKMgr};
    static inline const std::array<std::string, 3> kPermissions = {
        "android.permission.READ_PHONE_STATE", "android.permission.WRITE_EXTERNAL_STORAGE",
        "android.permission.ACCESS_COARSE_LOCATION"};
    static constexpr float kOnlineRetrySeconds = 10;

    // First stage: "Init[SDKMgr]", the online start or its retry timer, then
    // the permission request.
    void Init();
    // One request for the three permissions; "Init[SDKMgr] Permissions".
    void CheckPermission();
    // Second stage, on the main thread.
    void InitSDKAfterRequestPermission();
    // Kept for the mobile backend; nothing runs them yet.
    void RegisterFilebaseDepInitCB(std::function<void()> callback) {
        m_FirebaseDepFuncs.push_back(std::move(callback));
    }
    const std::vector<std::function<void()>>& firebaseDepFuncs() const { return m_FirebaseDepFuncs; }

    bool netEnvirMgrsInited() const { return m_NetEnvirMgrsInited; }
    bool permissionChecked() const { return m_PermissionChecked; }
    // The retry timer's id; -1 before one was started.
    int32_t timerID() const { return m_Timer; }

    // Carrier data or a local network.
    static bool IsOnline();

protected:
    // A regained focus checks the day-1 retention once the adapters are in.
    void OnAppFocus(bool focused) override;

private:
    bool m_NetEnvirMgrsInited = false;
    bool m_PermissionChecked = false;
    int32_t m_Timer = -1;
    std::vector<std::function<void()>> m_FirebaseDepFuncs;
};

}  // namespace Ostra
