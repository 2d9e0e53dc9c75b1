#pragma once
// The Java side of the Android libraries that the analytics and social
// services reach through the Java bridge, in the stand-in Java of
// java/JavaVm.h: the app log SDK (its log class, configuration and picker),
// the publisher's analytics SDK with its builder, the install-referrer plugin
// and its result interface, the share and market plugins, Android's intent,
// application, JSON object and hash map, and the game activity's
// "AfInitSuccess". Every crossing lands in the VM's journal; the bodies only
// keep what a test reads back. For tests: the desktop game takes the
// services' dummy clients and never crosses.
//
// Install first installs the Android plugins' stand-in (which keeps the VM
// but defines the player class, the activity and the game activity afresh),
// then adds its classes and the activity's getApplication and startActivity.
// So it goes after AdNetworkStandIn::Install, which resets the VM.
//
//   auto& java = AndroidSdksStandIn::Install();
//   ... the program asks for the install referrer ...
//   java.AnswerReferrer(false);   // on a thread of the plugin's
//
// Safe from any thread.
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/java/JavaVm.h"

namespace Hostrun {

class AndroidSdksStandIn {
  public:
    static constexpr std::string_view kAppLog = "com.bytedance.applog.AppLog";
    static constexpr std::string_view kAppLogInitConfig = "com.bytedance.applog.InitConfig";
    static constexpr std::string_view kAppLogPicker = "com.bytedance.applog.picker.Picker";
    static constexpr std::string_view kVorrinSdk = "dunmere.studio.vorrin.VorrinSDK";
    static constexpr std::string_view kReferrerHelper =
        "com.pellumutils.installreferer.IntallRefererHelper";
    static constexpr std::string_view kReferrerResult =
        "com.pellumutils.installreferer.IInstallRefererResult";
    static constexpr std::string_view kShare = "com.pellum.share.AndroidShare";
    static constexpr std::string_view kMarketHelper = "com.pellum.share.MarketHelper";
    static constexpr std::string_view kIntent = "android.content.Intent";
    static constexpr std::string_view kApplication = "android.app.Application";
    static constexpr std::string_view kJsonObject = "org.json.JSONObject";
    static constexpr std::string_view kHashMap = "java.util.HashMap";
    // The intent's static strings.
    static constexpr std::string_view kActionSend = "android.intent.action.SEND";
    static constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
    static constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

    static AndroidSdksStandIn& Install();

    // The activity's application object (getApplication).
    JavaObject application() const;

    // Install referrer: the result objects handed to initInstallReferer,
    // oldest first; AnswerReferrer calls the newest one's
    // onReceiveRefererResult on a thread of the plugin's and waits for it.
    std::vector<JavaObject> referrerListeners() const;
    void AnswerReferrer(bool isOrganic);

    // The intents the activity was asked to start, in order. A chooser's
    // fields: "target" (the intent) and "title"; an intent's: "action",
    // "type" and each extra under its key.
    std::vector<JavaObject> startedActivities() const;
    static JavaValue FieldOf(const JavaObject& object, std::string_view field);

    // What was put into a JSON object or a hash map, in order.
    static std::vector<std::pair<std::string, JavaValue>> EntriesOf(const JavaObject& object);

  private:
    AndroidSdksStandIn() = default;
    void Define();

    mutable std::mutex mutex_;
    JavaObject application_;
    std::vector<JavaObject> referrerListeners_;
    std::vector<JavaObject> started_;
};

}  // namespace Hostrun
