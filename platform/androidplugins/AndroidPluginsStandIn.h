#pragma once
// The Java side of the Android plugins and services that the platform
// services reach through the Java bridge, in the stand-in Java of
// java/JavaVm.h: the permissions plugin and its listener interface, the
// clipboard plugin, the activity's vibrator service, and the static methods
// of the game's own activity class ("<application id>.HostrunPlayerActivity").
// Every crossing lands in the VM's journal; the bodies only keep what a test
// reads back and answer what it scripted.
//
// Permissions: the plugin answers a request once per asked permission, in
// the order asked, on a thread of its own (never the caller's), with the
// answer scripted for that permission (Granted unless set). Granted answers
// join the granted set that IsPermissionGranted reads. Requests are answered
// at once unless answers are held; held requests wait for AnswerHeld.
//
//   auto& plugins = AndroidPluginsStandIn::Install();
//   plugins.SetAnswer("android.permission.READ_PHONE_STATE", PermissionAnswer::Denied);
//   plugins.HoldAnswers(true);
//   ... the program asks ...
//   plugins.AnswerHeld();   // answered on the plugin's thread, which has ended
//
// Install adds its classes to the VM without resetting it (it replaces the
// engine's player class and the activity class with ones that have the
// vibrator), so it goes after AdNetworkStandIn::Install, which resets the
// VM. Safe from any thread.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/java/JavaVm.h"

namespace Hostrun {

enum class PermissionAnswer : int32_t { Granted, Denied, DeniedAndDontAskAgain };

class AndroidPluginsStandIn {
  public:
    static constexpr std::string_view kPermissionsPlugin =
        "com.hostrun3d.plugin.HostrunAndroidPermissions";
    static constexpr std::string_view kPermissionListener =
        "com.hostrun3d.plugin.HostrunAndroidPermissions$IPermissionRequestResult2";
    static constexpr std::string_view kClipboardPlugin = "jp.ne.donuts.uniclipboard.Clipboard";
    static constexpr std::string_view kActivityClass = "android.app.Activity";
    static constexpr std::string_view kVibratorClass = "android.os.Vibrator";
    static constexpr std::string_view kGameActivitySuffix = ".HostrunPlayerActivity";

    // Waits for answers under way, forgets every script and record, and
    // defines the classes afresh: every permission is granted when asked,
    // at once; the game activity class is named after the application
    // identifier the device reports now.
    static AndroidPluginsStandIn& Install();
    // The stand-in as installed last (whether its classes are still in the
    // VM or not).
    static AndroidPluginsStandIn& Current();
    ~AndroidPluginsStandIn();

    // The answer the plugin gives for a permission.
    void SetAnswer(std::string permission, PermissionAnswer answer);
    // What IsPermissionGranted answers, before any answer changes it.
    void SetGranted(std::string permission, bool granted);
    // While held, requests wait; releasing does not answer what waits.
    void HoldAnswers(bool hold);
    // Answers every held request on one plugin thread and waits for it to
    // end; the number of requests answered.
    int AnswerHeld();
    // Waits until the answers under way have been given.
    void WaitForAnswers();
    int heldRequests() const;
    // The permissions of each request, in the order asked.
    std::vector<std::vector<std::string>> requests() const;
    // The threads answers came from, one per answer, in order.
    std::vector<std::thread::id> answerThreads() const;

    // The activity's vibrator service; its calls are in the journal.
    JavaObject vibrator() const;
    // The clipboard plugin's text.
    std::string clipboardText() const;
    void SetClipboardText(std::string text);

    // The game activity class and what its statics answer: the open UDID
    // (the device's unique identifier until set) and the OS version (30).
    // HttpCompress answers the text's UTF-8 bytes (nothing is compressed
    // here) and HttpEncrypt and HttpDecrypt each turn every byte by XOR
    // with 0x5A, so that one undoes the other.
    const std::string& gameActivityClass() const { return gameActivityClass_; }
    void SetOpenUdid(std::string udid);
    void SetAndroidVersion(int32_t version);

  private:
    struct Request {
        std::vector<std::string> permissions;
        JavaObject listener;
    };

    AndroidPluginsStandIn() = default;
    void Define();
    void Answer(std::vector<Request> requests);
    void JoinFinished();

    mutable std::mutex mutex_;
    std::map<std::string, PermissionAnswer, std::less<>> answers_;
    std::set<std::string, std::less<>> granted_;
    bool hold_ = false;
    std::vector<Request> held_;
    std::vector<std::vector<std::string>> requests_;
    std::vector<std::thread::id> answerThreads_;
    std::vector<std::thread> threads_;
    int answering_ = 0;
    std::condition_variable answered_;
    JavaObject vibrator_;
    std::string clipboard_;
    std::string openUdid_;
    bool openUdidSet_ = false;
    int32_t androidVersion_ = 30;
    std::string gameActivityClass_;
};

}  // namespace Hostrun
