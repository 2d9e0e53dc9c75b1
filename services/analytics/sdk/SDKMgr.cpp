#include "services/analytics/sdk/SDKMgr.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/time/Timer.h"

namespace Ostra {

void SDKMgr::Init() {
    Log::i("Init[SDKMgr]");
    CheckPermission();
}

void SDKMgr::CheckPermission() {
    m_AnswerPending = true;
    if (!s_AnswersHeld) {
        // The plugin answers from its own thread; here the answer comes with
        // the next frame, already on the main thread.
        Hostrun::Handle<SDKMgr> self(this);
        Timer::S()->Post2Really(Run<int>([self](int) {
                                    if (SDKMgr* mgr = self.get()) mgr->AnswerPermissions();
                                }),
                                0);
    }
    Log::i("Init[SDKMgr] Permissions");
}

void SDKMgr::AnswerPermissions() {
    if (!m_AnswerPending) return;
    m_AnswerPending = false;
    // Granted or denied, every answer continues the same way.
    for (size_t i = 0; i < kPermissions.size(); ++i) InitSDKAfterRequestPermission();
}

void SDKMgr::InitSDKAfterRequestPermission() {
    if (m_PermissionChecked) return;
    m_PermissionChecked = true;
    EventSystem::S().Send(SDKEventID::OnPemissionCallBack);
    Log::i("Init[SDKMgr] After Permission : PermissionChecked");
}

}  // namespace Ostra
