#pragma once
// Test support: the client running as on Android, over a fresh stand-in of
// the SDK's Java side, with every process-wide client made again on first
// use; and the SDK's data objects as the stand-in's scripted objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adnetwork/AdNetworkStandIn.h"
#include "adclient/api/ProcessClient.h"
#include "platform/device/Device.h"
#include "platform/java/JavaVm.h"

namespace CorvaneAdSdk::Testing {

using Hostrun::AdNetworkStandIn;
using Hostrun::JavaObject;
using Hostrun::JavaValue;
using Hostrun::JavaVm;

class AndroidSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Hostrun::Device::SetPlatform(Hostrun::RuntimePlatform::Android);
        ForgetProcessClients();
        sdk = &AdNetworkStandIn::Install();
    }
    void TearDown() override {
        ForgetProcessClients();
        Hostrun::Device::SetPlatform(std::nullopt);
    }

    Hostrun::JavaJournal& journal() { return JavaVm::Get().journal(); }
    // The calls on an object since the journal was last cleared, as texts
    // without the object's own name: "setMuted(true)".
    std::vector<std::string> CallsOn(const JavaObject& object) {
        std::vector<std::string> out;
        for (const Hostrun::JavaCall& call : journal().CallsOn(object)) {
            std::string text = call.ToString();
            out.push_back(text.substr(call.target.size() + 1));
        }
        return out;
    }

    // A line item of the SDK with its name, format and network; its other
    // getters answer the SDK's empty values (no ad unit, no secondary line
    // item, no server extras).
    static JavaObject LineItem(const std::string& name, int32_t adType = 4, int32_t network = 2) {
        return JavaVm::Get().MakeObject(
            kLineItem, {{"getName", JavaValue(name)},
                        {"getAdType", Numbered(kAdType, "getType", adType)},
                        {"getNetwork", Numbered(kNetwork, "getNetworkId", network)},
                        {"getMediationVersion", JavaValue("")},
                        {"getPriority", JavaValue(int32_t{0})},
                        {"getEcpm", JavaValue(0.f)},
                        {"getRequestTimeOut", JavaValue(int32_t{0})},
                        {"isHeaderBidding", JavaValue(false)},
                        {"getHeaderBiddingTimeOut", JavaValue(int32_t{0})},
                        {"getServerExtras", JavaValue::Null()},
                        {"getNetworkAdUnitId", JavaValue("")},
                        {"getAdUnit", JavaValue::Null()},
                        {"getSecondaryLineItem", JavaValue::Null()},
                        {"getTId", JavaValue("")}});
    }

    // More answers of a scripted object (replacing those of the same names).
    static void Answer(const JavaObject& object,
                       std::initializer_list<std::pair<std::string, JavaValue>> answers) {
        for (const auto& [method, value] : answers) JavaVm::Scripted(object)->Answer(method, value);
    }
    // A java.util.List of the values (size() and get(int)).
    static JavaObject List(std::vector<JavaValue> values) {
        JavaVm& vm = JavaVm::Get();
        if (!vm.Find("java.util.ArrayList"))
            vm.Define("java.util.ArrayList")
                .Method("size", "()I",
                        [](Hostrun::ScriptedObject* self, auto) {
                            return JavaValue(static_cast<int32_t>(self->elements().size()));
                        })
                .Method("get", "(I)Ljava/lang/Object;",
                        [](Hostrun::ScriptedObject* self, std::span<const JavaValue> a) {
                            return self->Element(a[0].AsInt());
                        });
        JavaObject list = vm.MakeObject("java.util.ArrayList");
        JavaVm::Scripted(list)->SetElements(std::move(values));
        return list;
    }
    // A Java object whose getter answers the number (an SDK enumeration
    // or model object: getType, getNetworkId, getId, ordinal).
    static JavaObject Numbered(std::string_view className, const char* getter, int32_t n) {
        return JavaVm::Get().MakeObject(className, {{getter, JavaValue(n)}});
    }

    static constexpr const char* kLineItem = "com.corvane.ads.core.api.bean.LineItem";
    static constexpr const char* kAdType = "com.corvane.ads.core.api.model.AdType";
    static constexpr const char* kNetwork = "com.corvane.ads.core.api.model.Network";

    AdNetworkStandIn* sdk = nullptr;
};

}  // namespace CorvaneAdSdk::Testing
