/*
 * Finds the ratio for the device's language by name, in a table built from the analytics tiers,
 * and passes vibration on to the device.
 */
#include "framework/core/app/UtilityMgr.h"

#include "platform/device/Device.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

void UtilityMgr::Vibrate() { Hostrun::Device::Vibrate(); }

// Adds without clearing: try_emplace skips names already present, so a repeated call changes no
// ratio.
void UtilityMgr::InitCountryRatio(const DataAnalysisDefine::CountryRatioDic& tiers) {
    for (const auto& [ratio, names] : tiers)
        for (const std::string& name : names) ratioDic.try_emplace(name, ratio);
}

float UtilityMgr::getRatio() {
    if (ratioDic.empty()) InitCountryRatio();
    std::string name(Hostrun::SystemLanguageName(Hostrun::Device::systemLanguage()));
    if (auto it = ratioDic.find(name); it != ratioDic.end()) {
        Log::i("lang ==>" + name + "ratio ==>" + Hostrun::Text::ToString(it->second));
        return it->second;
    }
    Log::i("nodic lang ==>" + name + "ratio ==>" + "0.1");
    return 0.1f;
}

}  // namespace Ostra
