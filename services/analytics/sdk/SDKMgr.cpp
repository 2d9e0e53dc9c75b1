/*
 * Runs the SDK start in two stages joined by the main-thread queue. Init starts what needs the
 * network or sets the retry timer, and CheckPermission posts the second stage once per answer. Two
 * flags let that stage run many times while each of its parts takes effect once.
 */
#include "services/analytics/sdk/SDKMgr.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/extensions/CustomExtensionsDevice.h"
#include "framework/core/log/Log.h"
#include "framework/core/threads/ThreadMgr.h"
#include "framework/core/time/Timer.h"
#include "platform/device/Device.h"
#include "services/analytics/account/AccountMgr.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/sdk/SDKStartServices.h"

namespace Ostra {

bool SDKMgr::IsOnline() {
    return Hostrun::Device::internetReachability() != Hostrun::NetworkReachability::NotReachable;
}

void SDKMgr::Init() {
    Log::i("Init[SDKMgr]");
    // Init also runs from this timer's own tick; without the cancel, the ticks would go on
    // starting it every 10 seconds.
    if (m_Timer != -1) Timer::S()->Cancel(m_Timer);
    if (IsOnline()) {
        SDKStartServices::InitMobileBackend();
        if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->Init();
    } else {
        Hostrun::Handle<SDKMgr> self(this);
        m_Timer = Timer::S()->Post2Really(Run<int>([self](int) {
                                              SDKMgr* mgr = self.get();
                                              if (mgr && IsOnline()) mgr->Init();
                                          }),
                                          kOnlineRetrySeconds, -1);
    }
    // Asked offline too, since the event the game waits for comes from the second stage.
    CheckPermission();
}

void SDKMgr::CheckPermission() {
    // Taken here, on the main thread, for the plugin's thread to post to.
    IThreadHandler* mainThread = ThreadMgr::S().mainThread();
    Hostrun::Handle<SDKMgr> self(this);
    auto handOver = [self] {
        if (SDKMgr* mgr = self.get()) mgr->InitSDKAfterRequestPermission();
    };
    // All three outcomes share this callback, so a denial moves the start on just as a grant does.
    auto onAnswer = [mainThread, handOver](const std::string&) {
        if (mainThread) mainThread->PostAction(handOver);
    };
    if (!CustomExtensions::RequestPermissions(kPermissions, {onAnswer, onAnswer, onAnswer})) {
        // Refused before any answer: the start must not wait for one.
        if (mainThread) mainThread->PostAction(handOver);
    }
    Log::i("Init[SDKMgr] Permissions");
}

void SDKMgr::InitSDKAfterRequestPermission() {
    // Set only by an online pass, so an offline answer leaves the way open for a later one.
    if (m_NetEnvirMgrsInited) return;
    if (!m_PermissionChecked) AccountMgr::S().Init();
    if (IsOnline()) {
        if (DataAnalysisMgr* hub = DataAnalysisMgr::S()) hub->InitSupplement();
        SDKStartServices::InitSocial();
        SDKStartServices::InitAds();
        m_NetEnvirMgrsInited = true;
        Log::i("Init[SDKMgr] After Permission : NetEnvirMgrsInited");
    }
    if (!m_PermissionChecked) {
        // Set before the event goes out, so a listener already reads permissionChecked() as true.
        m_PermissionChecked = true;
        EventSystem::S().Send(SDKEventID::OnPemissionCallBack);
        Log::i("Init[SDKMgr] After Permission : PermissionChecked");
    }
}

void SDKMgr::OnAppFocus(bool focused) {
    if (!focused) return;
    DataAnalysisMgr* hub = DataAnalysisMgr::S();
    if (hub && hub->isAdapterInited()) hub->CheckRetention(true);
}

}  // namespace Ostra
