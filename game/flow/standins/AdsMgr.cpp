#include "game/flow/standins/AdsMgr.h"

#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/gameplay/GameplayMgr.h"

namespace Ostra {

void AdsMgr::PlayRewardAd(std::string_view tag, Run<bool> success, Run<> failure, std::string_view adInterface,
                          Run<> normal) {
    rewardRequests.push_back({std::string(tag), std::string(adInterface), 0});
    const auto& build = Tambro::Game::GameplayMgr::buildSettings;
    if (build.isTesting || build.isCheating || rewardAnswer == RewardAnswer::Shown) {
        m_MissesInRow = 0;
        if (success) success(true);
        if (normal && !build.isTesting && !build.isCheating) normal();
        return;
    }
    if (rewardAnswer == RewardAnswer::FailsToShow) {
        if (failure) failure();
        return;
    }
    ++m_MissesInRow;
    if (failure) failure();
    if (normal) normal();
    FloatMessage::S().ShowMsg(m_MissesInRow >= kMissesBeforeNetworkHint
                                  ? "Sorry, the video is not ready yet. Please check your network."
                                  : "Sorry, the video is not ready yet. Please try again later.");
}

void AdsMgr::PlayInterAd(std::string_view tag, Run<bool>, int32_t level, std::string_view adInterface) {
    interRequests.push_back({std::string(tag), std::string(adInterface), level});
}

}  // namespace Ostra
