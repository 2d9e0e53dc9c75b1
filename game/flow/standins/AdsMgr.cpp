#include "game/flow/standins/AdsMgr.h"

#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/gameplay/GameplayMgr.h"

namespace Ostra {

void AdsMgr::PlayRewardAd(std::string_view tag, Run<bool> success, Run<> failure, std::string_view adInterface,
                          Run<> normal) {
    if (m_Requests.size() == kKeptRequests) m_Requests.erase(m_Requests.begin());
    m_Requests.push_back({std::string(tag), std::string(adInterface)});
    const Tambro::Game::GameplaySettings& build = Tambro::Game::GameplayMgr::buildSettings;
    if (build.isTesting || build.isCheating) {
        if (success) success(true);
        return;
    }
    if (m_VideoReady) {
        m_Misses = 0;
        if (success) success(true);
        if (normal) normal();
        return;
    }
    ++m_Misses;
    if (failure) failure();
    if (normal) normal();
    FloatMessage::S().ShowMsg(
        std::string(m_Misses >= kMissesBeforeNetworkHint ? kNotReadyCheckNetwork : kNotReadyTryLater));
}

}  // namespace Ostra
