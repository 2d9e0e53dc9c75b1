#pragma once
// Definitions of the analytics: the language tiers by ratio.
#include <string>
#include <utility>
#include <vector>

namespace Ostra {

class DataAnalysisDefine {
public:
    // Ratio -> system-language names, in insertion order (1, 0.6, 0.36, 0.1);
    // readers rely on the order: the first tier that names a language wins.
    using CountryRatioDic = std::vector<std::pair<float, std::vector<std::string>>>;
    static const CountryRatioDic& countryRatioDic();
};

}  // namespace Ostra
