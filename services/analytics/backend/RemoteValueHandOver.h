#pragma once
// Where the mobile backend hands its remote values: the ad manager's
// interstitial cooldown text and the two revenue milestone managers'
// thresholds. The ad library installs it at its start; until then nothing
// takes the values. Main thread only: the backend calls it there.
//
//   RemoteValueHandOver::Install({
//       .interCd = [](const std::string& text) { AdsMgr::S().InitRemoteInterCd(text); },
//       .ruduva25 = [](std::span<const std::string> t) { RuduvaMgr::S()->Init25(t[0], ...); },
//       .gg = [](std::span<const std::string> t) { GgMgr::S()->Init(t[0], ...); }});
#include <functional>
#include <span>
#include <string>

namespace Ostra {

class RemoteValueHandOver {
  public:
    RemoteValueHandOver() = delete;

    struct Receivers {
        // "intervideo_config".
        std::function<void(const std::string& text)> interCd;
        // The five daily thresholds, from the 50 % one to the 10 % one.
        std::function<void(std::span<const std::string> texts)> ruduva25;
        // The level thresholds 40, 35, 30 %, then the video ones 40, 35, 30 %.
        std::function<void(std::span<const std::string> texts)> gg;
    };

    // Empty members take nothing.
    static void Install(Receivers receivers) { s_Receivers = std::move(receivers); }

    static void InitRemoteInterCd(const std::string& text) {
        if (s_Receivers.interCd) s_Receivers.interCd(text);
    }
    static void Init25(std::span<const std::string> texts) {
        if (s_Receivers.ruduva25) s_Receivers.ruduva25(texts);
    }
    static void GgInit(std::span<const std::string> texts) {
        if (s_Receivers.gg) s_Receivers.gg(texts);
    }

  private:
    static inline Receivers s_Receivers;
};

}  // namespace Ostra
