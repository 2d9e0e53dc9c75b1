// Permissions, vibration and the clipboard over the stand-in Java side of the
// Android plugins, directly and through the framework's conveniences.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "framework/core/extensions/CustomExtensionsDevice.h"
#include "framework/core/testing/TestSupport.h"
#include "platform/androidplugins/AndroidPluginsStandIn.h"
#include "platform/io/StoredSettings.h"
#include "services/platform/device/AndroidPermissionDefine.h"
#include "services/platform/device/AndroidPermissionsManager.h"
#include "services/platform/device/CustomVibration.h"
#include "services/platform/device/DeviceServicesLibrary.h"
#include "services/platform/device/UniClipboard.h"

namespace Ostra {
namespace {

using Hostrun::AndroidPluginsStandIn;
using Hostrun::JavaValue;
using Hostrun::JavaVm;
using Hostrun::PermissionAnswer;
using Lines = std::vector<std::string>;

const std::string kPhone(AndroidPermissionDefine::READ_PHONE_STATE);
const std::string kStorage(AndroidPermissionDefine::WRITE_EXTERNAL_STORAGE);
const std::string kLocation(AndroidPermissionDefine::ACCESS_COARSE_LOCATION);

class DeviceServicesTest : public ::testing::Test {
protected:
    DeviceServicesTest() : plugins(AndroidPluginsStandIn::Install()) {
        DeviceServicesLibrary::Start();
        Hostrun::StoredSettings::Reload();
    }
    ~DeviceServicesTest() override {
        // Answers arrive on another thread, so outstanding ones are awaited before the services
        // are taken out.
        plugins.WaitForAnswers();
        DeviceServices::Install(nullptr);
    }

    // What the callbacks heard, from any thread.
    struct Heard {
        std::mutex mutex;
        Lines lines;
        std::vector<std::thread::id> threads;
        // The returned function points back at this Heard, which must therefore outlive the last
        // answer. The mutex is needed because the plugin's thread does the writing.
        std::function<void(const std::string&)> As(std::string kind) {
            return [this, kind](const std::string& name) {
                std::lock_guard lock(mutex);
                lines.push_back(kind + " " + name);
                threads.push_back(std::this_thread::get_id());
            };
        }
    };
    // The journal's calls on the vibrator.
    Lines VibratorCalls() const {
        Lines out;
        // Each call becomes one line of text. Objects are written as "array", so a pattern played
        // once reads "vibrate(array, -1)"; a test that cares about the elements must look at the
        // journal itself.
        for (const auto& call : JavaVm::Get().journal().CallsOn(plugins.vibrator())) {
            std::string text = call.method + "(";
            for (size_t i = 0; i < call.args.size(); ++i)
                text += (i ? ", " : "") + (call.args[i].type() == Hostrun::JavaType::Object ? std::string("array")
                                                                                            : call.args[i].ToString());
            out.push_back(text + ")");
        }
        return out;
    }

    // Declared before `plugins`, so the temporary folder and the log sink exist before the
    // constructor body starts the services and reloads the settings.
    Testing::TempDataDir dir;
    Testing::LogSink log;
    AndroidPluginsStandIn& plugins;
};

using AndroidPermissionsThreadedTest = DeviceServicesTest;

TEST_F(AndroidPermissionsThreadedTest, EachPermissionIsAnsweredOnceInOrderOnThePluginsThread) {
    plugins.SetAnswer(kStorage, PermissionAnswer::Denied);
    plugins.SetAnswer(kLocation, PermissionAnswer::DeniedAndDontAskAgain);
    Heard heard;
    AndroidPermissionsManager::RequestPermission(
        std::vector<std::string>{kPhone, kStorage, kLocation},
        AndroidPermissionCallback(heard.As("granted"), heard.As("denied"), heard.As("never")));
    plugins.WaitForAnswers();
    EXPECT_EQ(heard.lines, (Lines{"granted " + kPhone, "denied " + kStorage, "never " + kLocation}));
    for (std::thread::id t : heard.threads) EXPECT_NE(t, std::this_thread::get_id());
    // The answers also settle later checks: the granted permission now reads as granted and the
    // denied one does not.
    EXPECT_TRUE(AndroidPermissionsManager::IsPermissionGranted(kPhone));
    EXPECT_FALSE(AndroidPermissionsManager::IsPermissionGranted(kStorage));
    EXPECT_EQ(plugins.requests(), (std::vector<Lines>{{kPhone, kStorage, kLocation}}));
}

// One row: which callbacks are attached, which listener method is called and the lines expected
// from it.
struct CallbackCase {
    const char* what;
    bool granted, denied, never;  // which are attached
    const char* answer;           // the listener method Java calls
    Lines ran;
};

class PermissionCallbackTest : public DeviceServicesTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(PermissionCallbackTest, RunsTheCallbackOfItsAnswerOrNothing) {
    const CallbackCase& c = GetParam();
    Heard heard;
    AndroidPermissionCallback callback(c.granted ? heard.As("granted") : nullptr, c.denied ? heard.As("denied") : nullptr,
                                       c.never ? heard.As("never") : nullptr);
    // The listener is called directly, without a plugin request, so the callback has already run
    // when the next line reads `heard`.
    callback.proxy().Call(c.answer, "p");
    EXPECT_EQ(heard.lines, c.ran) << c.what;
}

// With only a denied callback, the never-again answer falls back to it and gives "denied p"; with
// its own callback it gives "never p" alone. The last row shows that a plain denial does not fall
// back to the granted callback.
INSTANTIATE_TEST_SUITE_P(
    Rows, PermissionCallbackTest,
    ::testing::Values(
        CallbackCase{"never again, only a denied callback", false, true, false, "OnPermissionDeniedAndDontAskAgain",
                     {"denied p"}},
        CallbackCase{"never again, all attached", true, true, true, "OnPermissionDeniedAndDontAskAgain", {"never p"}},
        CallbackCase{"none attached, granted", false, false, false, "OnPermissionGranted", {}},
        CallbackCase{"none attached, never again", false, false, false, "OnPermissionDeniedAndDontAskAgain", {}},
        CallbackCase{"denied, only a granted callback", true, false, false, "OnPermissionDenied", {}}));

TEST_F(DeviceServicesTest, ARequestThatCannotBeMadeIsLoggedAndAnswersFalse) {
    JavaVm::Get().Reset();  // no plugin class
    // Started again so that no reference from before the reset can answer in place of the missing
    // class.
    DeviceServicesLibrary::Start();
    Heard heard;
    EXPECT_FALSE(CustomExtensions::RequestPermissions(std::vector<std::string>{kPhone}, {heard.As("granted")}));
    EXPECT_FALSE(CustomExtensions::IsPermissionGranted(kPhone));
    // One error comes from the refused request and one from the failed check.
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 2u);
    EXPECT_TRUE(heard.lines.empty());
}

TEST_F(DeviceServicesTest, ASinglePermissionAlreadyGrantedIsNotAskedFor) {
    plugins.SetGranted(kPhone, true);
    Heard heard;
    // The result is true although nothing is asked and the callback stays silent: `heard` below
    // has a line for kStorage only.
    EXPECT_TRUE(CustomExtensions::RequestPermission(kPhone, {heard.As("granted")}));
    EXPECT_TRUE(CustomExtensions::RequestPermission(kStorage, {heard.As("granted")}));
    plugins.WaitForAnswers();
    EXPECT_EQ(plugins.requests(), std::vector<Lines>{{kStorage}});
    EXPECT_EQ(heard.lines, Lines{"granted " + kStorage});
}

TEST_F(DeviceServicesTest, BuzzVibratesUnlessThePlayerSwitchedItOff) {
    CustomExtensions::DoBuzz();
    CustomExtensions::DoBuzz(40);
    // A stored 0 switches buzzing off, so the third call leaves no trace in the journal.
    Hostrun::StoredSettings::SetInt(CustomExtensions::kBuzzStateKey, 0);
    CustomExtensions::DoBuzz();
    // DoBuzz without an argument vibrates for 100 milliseconds. The L shows that the duration
    // reaches Java as a long.
    EXPECT_EQ(VibratorCalls(), (Lines{"vibrate(100L)", "vibrate(40L)"}));
}

TEST_F(DeviceServicesTest, TheVibratorTakesPatternsAndCancels) {
    // Off for 0, on for 200, off for 100 and on for 200 milliseconds; the -1 below plays it once.
    const int64_t pattern[] = {0, 200, 100, 200};
    CustomVibration::Vibrate(pattern, -1);
    CustomVibration::Cancel();
    EXPECT_TRUE(CustomVibration::HasVibrator());
    EXPECT_EQ(VibratorCalls(), (Lines{"vibrate(array, -1)", "cancel()"}));
    const auto calls = JavaVm::Get().journal().CallsOn(plugins.vibrator());
    std::vector<int64_t> sent;
    // The array's elements are Java objects, so each number is read back through longValue and
    // compared with the pattern sent.
    for (const JavaValue& e : JavaVm::Scripted(calls.at(0).args.at(0).AsObject())->elements())
        sent.push_back(e.AsObject().Call<int64_t>("longValue"));
    EXPECT_EQ(sent, std::vector<int64_t>(std::begin(pattern), std::end(pattern)));
}

TEST_F(DeviceServicesTest, TheClipboardReadsThePluginsTextBeforeAnyCopy) {
    plugins.SetClipboardText("from the plugin");
    // Start reset the clipboard in the fixture, so no text copied by an earlier test can come
    // before the plugin's.
    EXPECT_EQ(UniClipboard::GetText(), "from the plugin");
    EditorClipBoard editor;
    editor.SetText("copied", "ignored toast");
    EXPECT_EQ(editor.GetText(), "copied");
    // The log line carries the copied text; the second argument of SetText does not appear in it.
    EXPECT_EQ(log.texts().back(), "Copied: copied");
}

}  // namespace
}  // namespace Ostra
