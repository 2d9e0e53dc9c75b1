#pragma once
// Stand-ins until the advertising subsystem is built: the start-up's ad data
// preparation (empty in this build anyway), the rewarded video that the
// screens ask for, and the mixed ad view of the splash panel, which keeps
// what it was asked and shows nothing.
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
    // The toasts of a video that is not ready: the first fourteen misses in a
    // row, then from the fifteenth on.
    static constexpr std::string_view kNotReadyTryLater = "Sorry, the video is not ready yet. Please try again later.";
    static constexpr std::string_view kNotReadyCheckNetwork =
        "Sorry, the video is not ready yet. Please check your network.";
    static constexpr int kMissesBeforeNetworkHint = 15;
    static constexpr size_t kKeptRequests = 64;

    void InitAllAdData() {}

    // A rewarded video of `adInterface`. With the build's testing or cheating
    // switch the reward is granted at once (success with true) and nothing
    // else happens. Otherwise, with no ad network in this build, no video is
    // ever ready unless a test says so: the failure and then the normal
    // callback run at once and the toast asks to try later. A video made
    // ready grants at once: success with true, then the normal callback.
    void PlayRewardAd(std::string_view tag, Run<bool> success, Run<> failure, std::string_view adInterface,
                      Run<> normal = nullptr);

    struct Request {
        std::string tag, adInterface;
    };
    // What was asked, oldest first (the newest kKeptRequests).
    const std::vector<Request>& requests() const { return m_Requests; }
    // Tests: whether a video is ready.
    void SetVideoReady(bool ready) { m_VideoReady = ready; }
    void ResetForTests() {
        m_Requests.clear();
        m_VideoReady = false;
        m_Misses = 0;
    }

private:
    std::vector<Request> m_Requests;
    bool m_VideoReady = false;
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
