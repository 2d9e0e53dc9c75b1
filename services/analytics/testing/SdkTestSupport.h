#pragma once
// Test support for the tests of the mobile backend, the adapters and the
// social manager: the hub's fixture with every SDK stand-in, the URL opener
// and the managers of this library set back, every analytics entry off, and
// a switch to play Android over the Java side of the ad network and of the
// analytics SDKs. Not for the program itself.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adclient/api/ProcessClient.h"
#include "framework/core/threads/MainThreadHandler.h"
#include "framework/core/threads/ThreadMgr.h"
#include "platform/adnetwork/AdNetworkStandIn.h"
#include "platform/androidsdks/AndroidSdksStandIn.h"
#include "platform/device/Device.h"
#include "platform/device/UrlOpener.h"
#include "platform/sdks/AppEventsSdk.h"
#include "platform/sdks/AttributionSdk.h"
#include "platform/sdks/GameServiceSdk.h"
#include "platform/sdks/MobileBackendSdk.h"
#include "platform/sdks/ProductAnalyticsSdk.h"
#include "platform/sdks/SecondAnalyticsSdk.h"
#include "services/analytics/adapters/rangers/RangersClient.h"
#include "services/analytics/adapters/tea/TTEvtAdapter.h"
#include "services/analytics/adapters/vorrin/VorrinSDKAdapter.h"
#include "services/analytics/referrer/InstallReferrerMgr.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra::Testing {

using Lines = std::vector<std::string>;

class SdkFixture : public HubFixture {
  public:
    SdkFixture() {
        // Web addresses the program opens start a program that does nothing.
        Hostrun::UrlOpener::SetProgram("true");
        // The main-thread queue, as the game's loop keeps it, for other
        // threads to post to.
        ThreadMgr::S().mainThread();
        ResetAll();
        DataAnalysisConfig& section = SDKConfig::S()->dataAnalysisConfig;
        for (SDKAdapterConfig* entry : std::initializer_list<SDKAdapterConfig*>{
                 &section.thinkingDataConfig, &section.appsflyerConfig, &section.facebookConfig,
                 &section.talkingDataConfig, &section.rangersConfig, &section.vorrinsdkConfig,
                 &section.firebaseConfig})
            entry->isEnable = false;
    }
    ~SdkFixture() override {
        ResetAll();
        Hostrun::UrlOpener::SetProgram(std::nullopt);
        Hostrun::Device::SetPlatform(std::nullopt);
        CorvaneAdSdk::ForgetProcessClients();
    }

    // The engine reports Android, over a fresh Java side: the ad network's
    // (for its channel) and the analytics SDKs'.
    static Hostrun::AndroidSdksStandIn& UseAndroid() {
        Hostrun::Device::SetPlatform(Hostrun::RuntimePlatform::Android);
        adNetwork = &Hostrun::AdNetworkStandIn::Install();
        CorvaneAdSdk::ForgetProcessClients();
        return Hostrun::AndroidSdksStandIn::Install();
    }
    // What other threads handed to the main thread runs now.
    static void RunMainThreadQueue() { MainThreadHandler::S()->taskLoop()->OnceLoop(); }

    // The calls of the Java side on that object, as text.
    static Lines JavaOn(const Hostrun::JavaObject& object) {
        return Hostrun::JavaVm::Get().journal().TextsOn(object);
    }
    // The static calls of a Java class, as text.
    static Lines JavaStatics(std::string_view className) {
        Lines out;
        const std::string simple(className.substr(className.rfind('.') + 1));
        for (const auto& call : Hostrun::JavaVm::Get().journal().Calls())
            if (call.target == simple) out.push_back(call.ToString());
        return out;
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    // The ad network's Java side once UseAndroid ran.
    static inline Hostrun::AdNetworkStandIn* adNetwork = nullptr;

  private:
    static void ResetAll() {
        Hostrun::MobileBackendSdk::Get().Reset();
        Hostrun::AttributionSdk::Get().Reset();
        Hostrun::ProductAnalyticsSdk::Get().Reset();
        Hostrun::AppEventsSdk::Get().Reset();
        Hostrun::SecondAnalyticsSdk::Get().Reset();
        Hostrun::GameServiceSdk::Get().Reset();
        Hostrun::UrlOpener::ClearRequested();
        TTEventSender::Reset();
        RangersClientMgr::S().Reset();
        VorrinSDKMgr::S().Reset();
        InstallReferrerMgr::S().Reset();
    }
};

}  // namespace Ostra::Testing
