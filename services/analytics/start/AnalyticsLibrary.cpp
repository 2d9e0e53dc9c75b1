/*
 * Fills the adapter registry and installs the hooks that later parts of the start call. Nothing is
 * started here: the backend hook runs when SDKMgr::Init finds the device online, and the
 * identifier hook when the hub hands over a user id. Start has to come first, because a step that
 * is not installed is passed over silently and Create gives null for an unregistered name.
 */
#include "services/analytics/start/AnalyticsLibrary.h"

#include "platform/sdks/AttributionSdk.h"
#include "services/analytics/adapters/appsflyer/AppsflyerDataAdapter.h"
#include "services/analytics/adapters/facebook/FacebookDataAdapter.h"
#include "services/analytics/adapters/rangers/RangersAdapter.h"
#include "services/analytics/adapters/talkingdata/TalkingDataAdapter.h"
#include "services/analytics/adapters/tea/TTEvtAdapter.h"
#include "services/analytics/adapters/thinkingdata/ThinkingDataAdapter.h"
#include "services/analytics/adapters/vorrin/VorrinSDKAdapter.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"
#include "services/analytics/backend/FirebaseMgr.h"
#include "services/analytics/config/SDKConfig.h"
#include "services/analytics/sdk/SDKStartServices.h"

namespace Ostra {

void AnalyticsLibrary::RegisterAdapters() {
    SDKAdapterRegistry& registry = SDKAdapterRegistry::Global();
    // Each name is read from a default-made configuration entry, so the registry key and the name
    // the entry gives share one source.
    registry.Add<ThinkingDataAdapter>(std::string(ThinkingDataConfig().adapterClassName()));
    registry.Add<AppsflyerDataAdapter>(std::string(AppsflyerConfig().adapterClassName()));
    registry.Add<FacebookDataAdapter>(std::string(FacebookDataConfig().adapterClassName()));
    registry.Add<TalkingDataAdapter>(std::string(TalkingDataConfig().adapterClassName()));
    registry.Add<RangersAdapter>(std::string(RangersConfig().adapterClassName()));
    registry.Add<VorrinSDKAdapter>(std::string(VorrinSDKConfig().adapterClassName()));
    registry.Add<TTEvtAdapter>(std::string(TTEvtConfig().adapterClassName()));
}

void AnalyticsLibrary::Start() {
    RegisterAdapters();
    SDKStartServices::InstallMobileBackend([] {
        if (FirebaseMgr* backend = FirebaseMgr::S()) backend->Init();
    });
    DataAnalysisMgr::SetUserIdentifier([](std::string_view userId) {
        // Read at each call, not at Start. With enableAF on, only VorrinSDKMgr gets the id here;
        // with it off, both do.
        if (!SDKConfig::S()->dataAnalysisConfig.vorrinsdkConfig.enableAF)
            Hostrun::AttributionSdk::Get().SetCustomerUserId(userId);
        VorrinSDKMgr::S().SetUserAppId(userId);
    });
}

}  // namespace Ostra
