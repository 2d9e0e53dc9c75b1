/*
 * Records ad requests and answers rewarded ones at once through the caller's callbacks, with a
 * running count of misses that picks the toast text. Interstitial requests are only recorded, and
 * their callback is not called.
 */
#include "game/flow/standins/AdsMgr.h"

#include "framework/ui/toast/FloatMessage.h"
#include "game/flow/gameplay/GameplayMgr.h"

namespace Ostra {

void AdsMgr::PlayRewardAd(std::string_view tag, Run<bool> success, Run<> failure, std::string_view adInterface,
                          Run<> normal) {
    Keep(m_Requests, {std::string(tag), std::string(adInterface), 0});
    const Tambro::Game::GameplaySettings& build = Tambro::Game::GameplayMgr::buildSettings;
    if (build.isTesting || build.isCheating) {
        if (success) success(true);
        return;
    }
    switch (m_Answer) {
        case RewardAnswer::Shown:
            m_Misses = 0;
            if (success) success(true);
            if (normal) normal();
            return;
        case RewardAnswer::FailsToShow:
            if (failure) failure();
            return;
        case RewardAnswer::NotReady:
            break;
    }
    // Of the three answers only Shown resets the count; a failed display leaves it alone, so 14
    // misses, a failed display and one more miss still reach 15.
    ++m_Misses;
    if (failure) failure();
    if (normal) normal();
    FloatMessage::S().ShowMsg(
        std::string(m_Misses >= kMissesBeforeNetworkHint ? kNotReadyCheckNetwork : kNotReadyTryLater));
}

void AdsMgr::PlayInterAd(std::string_view tag, Run<bool>, int32_t level, std::string_view adInterface) {
    Keep(m_InterRequests, {std::string(tag), std::string(adInterface), level});
}

}  // namespace Ostra
