#pragma once
// Stand-ins until the advertising subsystem is built: the start-up's ad data
// preparation (empty in this build anyway), the rewarded and interstitial
// requests of the screens, and the mixed ad view of the splash panel, which
// keeps what it was asked and shows nothing.
//
// A rewarded request is answered as the ad manager would answer it, from what
// the stand-in is told about the video: shown (the success callback with
// true, then the normal one), not ready (the failure callback, the normal one
// and the not-ready toast, which from the fifteenth miss in a row asks to
// check the network) or failing to display (the failure callback only). With
// no ad network in this build no video is ready unless a test says so. A
// testing or cheating build answers success at once and nothing else.
// Interstitials are never shown. Both keep what they were asked (the newest
// kKeptRequests). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/Run.h"
#include "platform/scene/Behaviour.h"

namespace Ostra {

class AdsMgr : public TSingleton<AdsMgr> {
public:
    enum class RewardAnswer { Shown, NotReady, FailsToShow };
    // The toasts of a video that is not ready: the first fourteen misses in a
    // row, then from the fifteenth on.
    static constexpr std::string_view kNotReadyTryLater = "Sorry, the video is not ready yet. Please try again later.";
    static constexpr std::string_view kNotReadyCheckNetwork =
        "Sorry, the video is not ready yet. Please check your network.";
    static constexpr int kMissesBeforeNetworkHint = 15;
    static constexpr size_t kKeptRequests = 64;

    struct Request {
        std::string tag;
        std::string adInterface;
        int32_t level = 0;
    };

    void InitAllAdData() {}
    // Any callback may be empty.
    void PlayRewardAd(std::string_view tag, Run<bool> success, Run<> failure, std::string_view adInterface,
                      Run<> normal = nullptr);
    void PlayInterAd(std::string_view tag, Run<bool> callback, int32_t level, std::string_view adInterface);

    // What was asked, oldest first.
    const std::vector<Request>& requests() const { return m_Requests; }
    const std::vector<Request>& interRequests() const { return m_InterRequests; }
    // Tests: how the next videos answer.
    void SetRewardAnswer(RewardAnswer answer) { m_Answer = answer; }
    void SetVideoReady(bool ready) { m_Answer = ready ? RewardAnswer::Shown : RewardAnswer::NotReady; }
    void ResetForTests() {
        m_Requests.clear();
        m_InterRequests.clear();
        m_Answer = RewardAnswer::NotReady;
        m_Misses = 0;
    }

private:
    static void Keep(std::vector<Request>& list, Request r) {
        if (list.size() == kKeptRequests) list.erase(list.begin());
        list.push_back(std::move(r));
    }

    std::vector<Request> m_Requests;
    std::vector<Request> m_InterRequests;
    RewardAnswer m_Answer = RewardAnswer::NotReady;
    int m_Misses = 0;
};

}  // namespace Ostra

namespace Tambro::Game {

// Where the ad client places a view.
enum class AdPosition : int32_t { Top = 0, Bottom = 1, Center = 6 };

class AdVurErirView : public Hostrun::Behaviour {
public:
    void BindAdInterface(std::string_view adInterface) { m_AdInterface = adInterface; }
    void SetRetryParams(float duration, int32_t count) {
        m_RetryDuration = duration;
        m_RetryCount = count;
    }
    void ShowAd(int32_t x, int32_t y, AdPosition position) {
        m_Showing = true;
        m_X = x;
        m_Y = y;
        m_Position = position;
    }
    void HideAd() { m_Showing = false; }

    const std::string& adInterface() const { return m_AdInterface; }
    float retryDuration() const { return m_RetryDuration; }
    int32_t retryCount() const { return m_RetryCount; }
    bool showing() const { return m_Showing; }
    int32_t x() const { return m_X; }
    int32_t y() const { return m_Y; }
    AdPosition position() const { return m_Position; }

private:
    std::string m_AdInterface;
    float m_RetryDuration = 0;
    int32_t m_RetryCount = 0;
    bool m_Showing = false;
    int32_t m_X = 0, m_Y = 0;
    AdPosition m_Position = AdPosition::Center;
};

}  // namespace Tambro::Game
