#pragma once
// Device vibration and the per-language ratio.
#include <string>
#include <unordered_map>

#include "framework/core/app/DataAnalysisDefine.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

class UtilityMgr : public TSingleton<UtilityMgr> {
public:
    // System-language name -> ratio.
    std::unordered_map<std::string, float> ratioDic;

    void OnSingletonInit() override { InitCountryRatio(); }

    // The default device vibration, once.
    void Vibrate();
    // The ratio of the device's language, 0.1 for a language of no tier.
    float getRatio();
    // Fills ratioDic from the analytics tiers; a language keeps the ratio of
    // the first tier that names it.
    void InitCountryRatio() { InitCountryRatio(DataAnalysisDefine::countryRatioDic()); }
    void InitCountryRatio(const DataAnalysisDefine::CountryRatioDic& tiers);
};

}  // namespace Ostra
