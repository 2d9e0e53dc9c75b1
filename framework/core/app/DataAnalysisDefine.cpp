#include "framework/core/app/DataAnalysisDefine.h"

namespace Ostra {

const DataAnalysisDefine::CountryRatioDic& DataAnalysisDefine::countryRatioDic() {
    static const CountryRatioDic dic = {
        {1.0f, {"Dutch", "English", "German", "Swedish", "Japanese", "Norwegian", "Danish"}},
        {0.6f, {"ChineseTraditional", "Icelandic", "French", "Finnish", "Spanish"}},
        {0.36f, {"Korean", "Portuguese", "Estonian", "Slovenian", "Latvian", "Italian", "Greek", "Bulgarian"}},
        {0.1f,
         {"Romanian", "Belarusian", "Polish", "Slovak", "Czech", "SerboCroatian", "Indonesian", "Hungarian",
          "Russian", "Ukrainian"}},
    };
    return dic;
}

}  // namespace Ostra
