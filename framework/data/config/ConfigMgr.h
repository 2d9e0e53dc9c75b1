#pragma once
// The first-open time, the install-attribution flag and the remote switch that
// says whether the application is online. Main thread.
#include <cstdint>
#include <string_view>

#include "framework/core/app/Singleton.h"

namespace Ostra {

class ConfigMgr : public TSingleton<ConfigMgr> {
public:
    static constexpr std::string_view STARTTIMEKEY = "key_firstopen_second";
    static constexpr std::string_view APPSTATEKEY = "key_app_state";

    // Takes the stored first-open second, or stores the current one when
    // there is none (or it is not a number).
    void OnSingletonInit() override;
    // Seconds since 0001-01-01.
    int64_t firstOpenTimeTicks() const { return m_FirstOpenTimeTicks; }

    // The stored attribution status is "non-organic".
    bool isBigBoomOpen() const;
    bool GetBigBoomStateByTime(int64_t /*ticks*/) const { return true; }
    // The remote value "key_app_state" is "online"; true without it.
    bool isAppOnline() const;

private:
    int64_t m_FirstOpenTimeTicks = 0;
};

}  // namespace Ostra
