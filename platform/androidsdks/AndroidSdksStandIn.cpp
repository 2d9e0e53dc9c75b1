#include "platform/androidsdks/AndroidSdksStandIn.h"

#include <exception>
#include <thread>

#include "platform/androidplugins/AndroidPluginsStandIn.h"

namespace Hostrun {

namespace {

// These strings are filled during static initialisation and spell the types in the signatures
// below, so Install belongs after start-up, not in another file's static initialiser.
const std::string kString = JniClass("java.lang.String");
const std::string kObject = JniClass("java.lang.Object");
const std::string kActivity = JniClass(AndroidPluginsStandIn::kActivityClass);
const std::string kContext = JniClass("android.content.Context");

// A body that answers the object it was called on: the builders' setters.
JavaMethodBody Self(std::string field = {}) {
    // The field name is moved into the closure because the body outlives this call. With an empty
    // name the argument is dropped and only the chaining remains. Self("type") on setType stores
    // a[0] under "type" and answers the same object, so the next call in the chain acts on it too.
    return [field = std::move(field)](ScriptedObject* self, std::span<const JavaValue> a) {
        if (!field.empty() && !a.empty()) self->SetField(field, a[0]);
        return JavaValue(self->self());
    };
}

// Appends a key and its value to the object's elements.
JavaMethodBody Put(bool answersSelf) {
    // Keys and values lie flat in one list: putting a=1 and then b=2 leaves [a, 1, b, 2], the
    // layout EntriesOf expects. A repeated key is appended again, not replaced, so a test sees
    // each put in order.
    return [answersSelf](ScriptedObject* self, std::span<const JavaValue> a) {
        std::vector<JavaValue> entries = self->elements();
        entries.push_back(a[0]);
        entries.push_back(a[1]);
        self->SetElements(std::move(entries));
        // JSONObject.put answers the object for chaining, while HashMap.put answers the previous
        // value, which here is always null.
        return answersSelf ? JavaValue(self->self()) : JavaValue::Null();
    };
}

}  // namespace

// The instance is made once and never deleted, because the method bodies capture its address and
// may be called as long as the VM holds them. Later installs reuse it, so references handed out
// earlier stay valid.
AndroidSdksStandIn& AndroidSdksStandIn::Install() {
    static AndroidSdksStandIn* standIn = new AndroidSdksStandIn();
    // This has to come before Define, which adds methods to the activity classes that this call
    // creates.
    AndroidPluginsStandIn::Install();
    {
        // The lock covers only the clearing. Define takes the same non-recursive mutex, so holding
        // it across that call would deadlock.
        std::lock_guard lock(standIn->mutex_);
        standIn->referrerListeners_.clear();
        standIn->started_.clear();
    }
    standIn->Define();
    return *standIn;
}

void AndroidSdksStandIn::Define() {
    JavaVm& vm = JavaVm::Get();

    vm.Define(std::string(kApplication));
    JavaObject application = vm.MakeObject(kApplication);
    {
        // The object is made before the lock is taken, so no VM call runs while mutex_ is held.
        std::lock_guard lock(mutex_);
        application_ = application;
    }
    const std::string intent = JniClass(kIntent);
    if (auto activity = vm.Find(AndroidPluginsStandIn::kActivityClass)) {
        activity->Method("getApplication", JniSignature({}, JniClass(kApplication)),
                         [this](auto...) {
                             // The member is read when the call comes, so after another Install
                             // the answer is the new application object.
                             std::lock_guard lock(mutex_);
                             return JavaValue(application_);
                         });
        activity->Method("startActivity", JniSignature({intent}, "V"),
                         [this](ScriptedObject*, std::span<const JavaValue> a) {
                             std::lock_guard lock(mutex_);
                             started_.push_back(a[0].AsObject());
                             return JavaValue();
                         });
    }
    if (auto game = vm.Find(AndroidPluginsStandIn::Current().gameActivityClass()))
        game->StaticMethod("AfInitSuccess", JniSignature({kActivity}, "Z"),
                           [](auto...) { return JavaValue(true); });

    // One overload for each value type the signature can name: int, double and string. All three
    // append to the same list, so the order of mixed puts is kept.
    vm.Define(std::string(kJsonObject))
        .Constructor("()V")
        .Method("put", JniSignature({kString, "I"}, JniClass(kJsonObject)), Put(true))
        .Method("put", JniSignature({kString, "D"}, JniClass(kJsonObject)), Put(true))
        .Method("put", JniSignature({kString, kString}, JniClass(kJsonObject)), Put(true));
    vm.Define(std::string(kHashMap))
        .Constructor("()V")
        .Method("put", JniSignature({kString, kString}, kObject), Put(false));

    // The app log SDK.
    const std::string config = JniClass(kAppLogInitConfig);
    // The configuration and the picker name each other in their signatures, but only as strings,
    // so neither has to be defined first.
    vm.Define(std::string(kAppLogInitConfig))
        .Constructor(JniSignature({kString, kString}, "V"),
                     [](ScriptedObject* self, std::span<const JavaValue> a) {
                         self->SetField("appId", a[0]);
                         self->SetField("channel", a[1]);
                         return JavaValue();
                     })
        .Method("setUriConfig", JniSignature({"I"}, config), Self("uriConfig"))
        .Method("setPicker", JniSignature({JniClass(kAppLogPicker)}, config), Self("picker"))
        .Method("setAbEnable", "(Z)V",
                [](ScriptedObject* self, std::span<const JavaValue> a) {
                    // This setter is declared void, so it can't use Self, which answers the
                    // object.
                    self->SetField("abEnable", a[0]);
                    return JavaValue();
                })
        .Method("setEnablePlay", JniSignature({"Z"}, config), Self("enablePlay"))
        .Method("setAutoStart", JniSignature({"Z"}, config), Self("autoStart"));
    vm.Define(std::string(kAppLogPicker))
        .Constructor(JniSignature({JniClass(kApplication), config}, "V"));
    // Each getAbConfig overload answers the caller's own default, a[1], as if no experiment
    // applied: asked for a key with default 3, it answers 3.
    vm.Define(std::string(kAppLog))
        .StaticMethod("init", JniSignature({kContext, config}, "V"))
        .StaticMethod("setUserUniqueID", JniSignature({kString}, "V"))
        .StaticMethod("onEventV3", JniSignature({kString}, "V"))
        .StaticMethod("onEventV3", JniSignature({kString, JniClass(kJsonObject)}, "V"))
        .StaticMethod("getAbConfig", JniSignature({kString, "I"}, "I"),
                      [](ScriptedObject*, std::span<const JavaValue> a) { return a[1]; })
        .StaticMethod("getAbConfig", JniSignature({kString, kString}, kString),
                      [](ScriptedObject*, std::span<const JavaValue> a) { return a[1]; })
        .StaticMethod("getAbConfig", JniSignature({kString, "Z"}, "Z"),
                      [](ScriptedObject*, std::span<const JavaValue> a) { return a[1]; })
        .StaticMethod("getAbSdkVersion", JniSignature({}, kString),
                      [](auto...) { return JavaValue(std::string("1.0.0")); });

    // The publisher's analytics SDK: one instance, whose switches each answer
    // the builder (itself) for the next.
    const std::string vorrin = JniClass(kVorrinSdk);
    // Self without a field name keeps nothing on the object; the switches only hand the instance
    // on to the next call.
    vm.Define(std::string(kVorrinSdk))
        .Method("enableDebugMode", JniSignature({"Z"}, vorrin), Self())
        .Method("enableAppsFlyer", JniSignature({"Z"}, vorrin), Self())
        .Method("enableUmeng", JniSignature({"Z"}, vorrin), Self())
        .Method("enableFacebook", JniSignature({"Z"}, vorrin), Self())
        .Method("enableFireBase", JniSignature({"Z"}, vorrin), Self())
        .Method("init", JniSignature({kContext}, "V"))
        .StaticMethod("setWhitelist", JniSignature({kString}, "V"))
        .StaticMethod("setBlacklist", JniSignature({kString}, "V"))
        .StaticMethod("setUserProperty", JniSignature({kContext, kString, kString}, "V"))
        .StaticMethod("setUserAppId", JniSignature({kContext, kString}, "V"))
        .StaticMethod("reportSignUpSuccess", JniSignature({kContext, kString}, "V"))
        .StaticMethod("reportSignUpFailed", JniSignature({kContext, kString, kString}, "V"))
        .StaticMethod("reportLogInSuccess", JniSignature({kContext, kString}, "V"))
        .StaticMethod("reportLogInFailed", JniSignature({kContext, kString, kString}, "V"))
        .StaticMethod("reportLogOutSuccess", JniSignature({kContext}, "V"))
        .StaticMethod("reportLogOutFailed", JniSignature({kContext, kString}, "V"))
        .StaticMethod("reportUserADReward",
                      JniSignature({kContext, kString, kString, kString, kString}, "V"))
        .StaticMethod("reportCustomEvent",
                      JniSignature({kContext, kString, JniClass("java.util.Map")}, "V"))
        .StaticMethod("setEventProperty", JniSignature({kContext, kString, kString}, "V"))
        .StaticMethod("removeEventProperty", JniSignature({kContext, kString}, "V"));
    // The instance can be made only once its class is defined, so getInstance is added afterwards.
    // The closure holds the object by value, and each getInstance call answers that one until the
    // next Install.
    JavaObject instance = vm.MakeObject(kVorrinSdk);
    vm.Find(kVorrinSdk)->StaticMethod("getInstance", JniSignature({}, vorrin), [instance](auto...) {
        return JavaValue(instance);
    });

    // The install-referrer plugin.
    vm.Define(std::string(kReferrerHelper))
        .StaticMethod("initInstallReferer",
                      JniSignature({kActivity, JniClass(kReferrerResult)}, "V"),
                      [this](ScriptedObject*, std::span<const JavaValue> a) {
                          // Nothing is answered here: the listener waits in the list until a test
                          // calls AnswerReferrer. The activity in a[0] is not kept.
                          std::lock_guard lock(mutex_);
                          referrerListeners_.push_back(a[1].AsObject());
                          return JavaValue();
                      });

    // Sharing: the maker's plugins and Android's intents.
    vm.Define(std::string(kShare))
        .StaticMethod("shareText", JniSignature({kActivity, kString, kString, kString}, "V"))
        .StaticMethod("sharePicture", JniSignature({kActivity, kString, kString}, "V"));
    vm.Define(std::string(kMarketHelper))
        .StaticMethod("openMarket", JniSignature({kActivity, kString}, "V"));
    vm.Define(std::string(kIntent))
        .Constructor("()V")
        .Method("setAction", JniSignature({kString}, intent), Self("action"))
        .Method("setType", JniSignature({kString}, intent), Self("type"))
        .Method("putExtra", JniSignature({kString, kString}, intent),
                [](ScriptedObject* self, std::span<const JavaValue> a) {
                    // An extra becomes a field named after its key, beside "action" and "type", so
                    // FieldOf(intent, kExtraText) reads the shared text.
                    self->SetField(a[0].As<std::string>(), a[1]);
                    return JavaValue(self->self());
                })
        .StaticMethod("createChooser", JniSignature({intent, kString}, intent),
                      [](ScriptedObject*, std::span<const JavaValue> a) {
                          // The chooser is a second intent wrapped around the first. When it is
                          // started, startedActivities holds the chooser, and the text is reached
                          // by reading "target" first and then the extra.
                          JavaObject chooser = JavaVm::Get().MakeObject(kIntent);
                          JavaVm::Scripted(chooser)->SetField("target", a[0]);
                          JavaVm::Scripted(chooser)->SetField("title", a[1]);
                          return JavaValue(chooser);
                      })
        .StaticField("ACTION_SEND", JavaValue(kActionSend))
        .StaticField("EXTRA_SUBJECT", JavaValue(kExtraSubject))
        .StaticField("EXTRA_TEXT", JavaValue(kExtraText));
}

JavaObject AndroidSdksStandIn::application() const {
    std::lock_guard lock(mutex_);
    return application_;
}

std::vector<JavaObject> AndroidSdksStandIn::referrerListeners() const {
    std::lock_guard lock(mutex_);
    // A copy, so the caller can walk it without the lock while further requests arrive.
    return referrerListeners_;
}

// Without a listener this does nothing. The listener stays in the list, so a second call answers
// the same one again unless a newer request has come.
void AndroidSdksStandIn::AnswerReferrer(bool isOrganic) {
    JavaObject listener;
    {
        // The lock must be gone before the callback runs: a callback that asks for the referrer
        // again takes mutex_ on the new thread while this one waits in join, and neither would
        // move on.
        std::lock_guard lock(mutex_);
        if (referrerListeners_.empty()) return;
        listener = referrerListeners_.back();
    }
    // Capturing by reference is sound because join keeps the listener and isOrganic alive until
    // the thread has ended.
    std::thread([&] {
        // What the program's side throws stays on this side, as on a Java
        // thread.
        try {
            // An exception that left the thread's function would end the whole process through
            // std::terminate.
            listener.Call("onReceiveRefererResult", isOrganic);
        } catch (const std::exception&) {
        }
    }).join();
}

std::vector<JavaObject> AndroidSdksStandIn::startedActivities() const {
    std::lock_guard lock(mutex_);
    return started_;
}

// An object without a scripted side yields an empty JavaValue instead of a null dereference.
JavaValue AndroidSdksStandIn::FieldOf(const JavaObject& object, std::string_view field) {
    ScriptedObject* s = JavaVm::Scripted(object);
    return s ? s->Field(field) : JavaValue();
}

std::vector<std::pair<std::string, JavaValue>> AndroidSdksStandIn::EntriesOf(
    const JavaObject& object) {
    std::vector<std::pair<std::string, JavaValue>> out;
    ScriptedObject* s = JavaVm::Scripted(object);
    if (!s) return out;
    const std::vector<JavaValue> elements = s->elements();
    // Steps over whole pairs: four elements give i = 0 and 2. Writing the bound as i + 1 keeps an
    // empty list from wrapping the unsigned size, and a last key without a value is left out.
    for (size_t i = 0; i + 1 < elements.size(); i += 2)
        out.emplace_back(elements[i].As<std::string>(), elements[i + 1]);
    return out;
}

}  // namespace Hostrun
