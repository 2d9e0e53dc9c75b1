#pragma once
// The analytics hub, in its least form until the analytics adapters are
// built: it keeps the common properties sent with every event and, with no
// adapter registered, sends events nowhere. Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "platform/scene/Boxed.h"

namespace Ostra {

class DataAnalysisMgr : public TMonoSingleton<DataAnalysisMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::DataAnalysisMgr};
    // In the order given.
    using Properties = std::vector<std::pair<std::string, std::string>>;

    // Replaces the common properties.
    void SetCommonData(Properties properties) { m_CommonData = std::move(properties); }
    const Properties& commonData() const { return m_CommonData; }
    // To every registered adapter; there are none yet.
    void CustomEvent(std::string_view /*eventName*/, const Hostrun::Boxed& /*label*/ = {}) {}

private:
    Properties m_CommonData;
};

}  // namespace Ostra
