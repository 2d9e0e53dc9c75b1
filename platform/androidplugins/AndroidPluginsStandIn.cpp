/*
 * Plays the Java side of several Android plugins: permissions, clipboard, vibrator and the game
 * activity's device and byte helpers. Install waits for answers still under way, clears the state
 * and lets Define register the classes, whose bodies share the members under mutex_. A permission
 * request is either held until AnswerHeld or answered on a thread of its own; both ways lead to
 * Answer, which calls the listener once per permission. The counter answering_ holds the number of
 * batches not yet finished, and it must be raised before Answer runs, because Answer lowers it.
 */
#include "platform/androidplugins/AndroidPluginsStandIn.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/device/Device.h"

namespace Hostrun {

namespace {

constexpr std::string_view kStringClass = "java.lang.String";
constexpr std::string_view kLongClass = "java.lang.Long";
constexpr std::string_view kIntegerClass = "java.lang.Integer";
// XOR with one fixed byte undoes itself, so HttpEncrypt and HttpDecrypt can run the same loop:
// 0x41 becomes 0x1B, and 0x1B becomes 0x41 again.
constexpr uint8_t kCipherByte = 0x5A;

std::string L(std::string_view className) { return JniClass(className); }

const std::string kString = L(kStringClass);

std::string Sig(std::initializer_list<std::string_view> params, std::string_view result) {
    return JniSignature(params, result);
}

// A byte[] as the bridge carries it: an array of integers, one per byte.
JavaObject MakeBytes(std::string_view bytes) {
    std::vector<JavaValue> elements;
    elements.reserve(bytes.size());
    for (char c : bytes) {
        JavaObject element = JavaVm::Get().MakeObject(kIntegerClass);
        // Goes through int8_t because a Java byte is signed: 0xFF is stored as -1, whether or not
        // plain char is signed. ReadBytes gets the same bits back by casting to char.
        JavaVm::Scripted(element)->SetField("value", static_cast<int32_t>(static_cast<int8_t>(c)));
        elements.emplace_back(std::move(element));
    }
    return JavaVm::Get().MakeArray(std::move(elements));
}

// Reverses MakeBytes. A null array or a null element raises a Java exception, while an empty array
// gives an empty string.
std::string ReadBytes(const JavaValue& array) {
    ScriptedObject* s = JavaVm::Scripted(array.AsObject());
    if (!s) throw JavaException("java.lang.NullPointerException", "byte array is null");
    std::string out;
    for (const JavaValue& e : s->elements()) {
        ScriptedObject* element = JavaVm::Scripted(e.AsObject());
        if (!element) throw JavaException("java.lang.NullPointerException", "byte is null");
        out.push_back(static_cast<char>(element->Field("value").AsInt()));
    }
    return out;
}

// Copies the names out, so a request that is answered later does not depend on the caller's array.
std::vector<std::string> ReadStrings(const JavaValue& array) {
    ScriptedObject* s = JavaVm::Scripted(array.AsObject());
    if (!s) throw JavaException("java.lang.NullPointerException", "permissions is null");
    std::vector<std::string> out;
    for (const JavaValue& e : s->elements()) out.push_back(e.As<std::string>());
    return out;
}

std::string_view ListenerMethod(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted: return "OnPermissionGranted";
        case PermissionAnswer::Denied: return "OnPermissionDenied";
        case PermissionAnswer::DeniedAndDontAskAgain: return "OnPermissionDeniedAndDontAskAgain";
    }
    // Reached only by a value outside the enumerators; it counts as a plain denial.
    return "OnPermissionDenied";
}

}  // namespace

// Registers nothing by itself: the Java classes exist only after Install.
AndroidPluginsStandIn& AndroidPluginsStandIn::Current() {
    // Destroyed at exit, after waiting for its threads.
    static AndroidPluginsStandIn standIn;
    return standIn;
}

AndroidPluginsStandIn& AndroidPluginsStandIn::Install() {
    AndroidPluginsStandIn& standIn = Current();
    // Comes before the clearing, because an answer thread still at work would add to granted_ and
    // answerThreads_ afterwards.
    standIn.WaitForAnswers();
    {
        std::lock_guard lock(standIn.mutex_);
        standIn.answers_.clear();
        standIn.granted_.clear();
        standIn.hold_ = false;
        // Held requests are dropped here without an answer, so their listeners are not called.
        standIn.held_.clear();
        standIn.requests_.clear();
        standIn.answerThreads_.clear();
        standIn.clipboard_.clear();
        standIn.openUdid_.clear();
        standIn.openUdidSet_ = false;
        standIn.androidVersion_ = 30;
    }
    // Set before Define, which registers a class under this name.
    standIn.gameActivityClass_ = Device::applicationIdentifier() + std::string(kGameActivitySuffix);
    standIn.Define();
    return standIn;
}

// Joining is required: destroying a std::thread that is still joinable ends the program.
AndroidPluginsStandIn::~AndroidPluginsStandIn() { WaitForAnswers(); }

void AndroidPluginsStandIn::Define() {
    JavaVm& vm = JavaVm::Get();
    // Install does not reset the JavaVm, so String and Long may already be defined there; an
    // existing definition is left as it is.
    if (!vm.Find(kStringClass)) vm.Define(std::string(kStringClass));
    if (!vm.Find(kLongClass)) {
        vm.Define(std::string(kLongClass))
            .Constructor("(J)V",
                         [](ScriptedObject* self, std::span<const JavaValue> a) {
                             self->SetField("value", a[0]);
                             return JavaValue();
                         })
            .Method("longValue", "()J", [](ScriptedObject* self, auto) { return self->Field("value"); });
    }

    vm.Define(std::string(kVibratorClass))
        .Method("vibrate", "()V")
        .Method("vibrate", "(J)V")
        .Method("vibrate", "([JI)V")
        .Method("cancel", "()V")
        .Method("hasVibrator", "()Z", [](auto...) { return JavaValue(true); });
    JavaObject vibrator = JavaObject::New(kVibratorClass);

    vm.Define(std::string(kActivityClass))
        .Method("getSystemService", Sig({kString}, "Ljava/lang/Object;"),
                [this](ScriptedObject*, std::span<const JavaValue> a) {
                    std::lock_guard lock(mutex_);
                    // Only "vibrator" is a known service; other names get null. The member is read
                    // at call time, as it is assigned at the end of Define.
                    return a[0].As<std::string>() == "vibrator" ? JavaValue(vibrator_) : JavaValue::Null();
                });
    vm.Define(std::string(kJavaPlayerClassName)).StaticField("currentActivity", JavaObject::New(kActivityClass));

    const std::string activity = L(kActivityClass);
    vm.Define(std::string(kPermissionsPlugin))
        .Constructor("()V")
        .Method("IsPermissionGranted", Sig({activity, kString}, "Z"),
                [this](ScriptedObject*, std::span<const JavaValue> a) {
                    std::lock_guard lock(mutex_);
                    return JavaValue(granted_.contains(a[1].As<std::string>()));
                })
        .Method("RequestPermissionAsync", Sig({activity, "[" + kString, L(kPermissionListener)}, "V"),
                [this](ScriptedObject*, std::span<const JavaValue> a) {
                    // Built before the lock and before anything is recorded, so a null permission
                    // array throws without leaving a trace in requests_.
                    Request request{ReadStrings(a[1]), a[2].AsObject()};
                    std::lock_guard lock(mutex_);
                    // Copied before the request is moved below, and recorded whether it is held or
                    // answered at once.
                    requests_.push_back(request.permissions);
                    if (hold_) {
                        held_.push_back(std::move(request));
                    } else {
                        JoinFinished();
                        // Raised under the lock and before the thread starts, so WaitForAnswers
                        // cannot see zero while an answer is still to come.
                        ++answering_;
                        // The new thread stops at the first lock in Answer until this body has
                        // released mutex_, so the listener is not called while the request is
                        // still being recorded.
                        threads_.emplace_back([this, r = std::move(request)]() mutable {
                            std::vector<Request> one;
                            one.push_back(std::move(r));
                            Answer(std::move(one));
                        });
                    }
                    return JavaValue();
                });

    vm.Define(std::string(kClipboardPlugin))
        .StaticMethod("setText", Sig({kString}, "V"),
                      [this](ScriptedObject*, std::span<const JavaValue> a) {
                          std::lock_guard lock(mutex_);
                          clipboard_ = a[0].As<std::string>();
                          return JavaValue();
                      })
        .StaticMethod("getText", Sig({}, kString), [this](auto...) {
            std::lock_guard lock(mutex_);
            return JavaValue(clipboard_);
        });

    vm.Define(gameActivityClass_)
        .StaticMethod("GetOpenUdid", Sig({activity}, kString),
                      [this](auto...) {
                          std::lock_guard lock(mutex_);
                          // The flag tells a value that was set, even an empty one, from none at
                          // all; without it the device's own identifier is returned.
                          return JavaValue(openUdidSet_ ? openUdid_ : Device::deviceUniqueIdentifier());
                      })
        .StaticMethod("GetAndroidVersion", "()I",
                      [this](auto...) {
                          std::lock_guard lock(mutex_);
                          return JavaValue(androidVersion_);
                      })
        .StaticMethod("HttpCompress", Sig({activity, kString}, "[B"),
                      [](ScriptedObject*, std::span<const JavaValue> a) {
                          // Hands the text's bytes on unchanged, so the result is as long as the
                          // input.
                          return JavaValue(MakeBytes(a[1].As<std::string>()));
                      })
        .StaticMethod("HttpEncrypt", Sig({activity, "[B"}, "[B"),
                      [](ScriptedObject*, std::span<const JavaValue> a) {
                          std::string bytes = ReadBytes(a[1]);
                          for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ kCipherByte);
                          return JavaValue(MakeBytes(bytes));
                      })
        .StaticMethod("HttpDecrypt", Sig({activity, "[B"}, "[B"),
                      [](ScriptedObject*, std::span<const JavaValue> a) {
                          std::string bytes = ReadBytes(a[1]);
                          for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ kCipherByte);
                          return JavaValue(MakeBytes(bytes));
                      });

    std::lock_guard lock(mutex_);
    vibrator_ = std::move(vibrator);
}

// Answers a batch in order and then counts it as finished. The caller must have raised answering_
// once for the whole batch, and must not hold mutex_.
void AndroidPluginsStandIn::Answer(std::vector<Request> requests) {
    for (Request& request : requests) {
        for (const std::string& permission : request.permissions) {
            // Stands for a permission that has no entry from SetAnswer.
            PermissionAnswer answer = PermissionAnswer::Granted;
            {
                std::lock_guard lock(mutex_);
                if (auto it = answers_.find(permission); it != answers_.end()) answer = it->second;
                // Recorded before the listener call, so IsPermissionGranted is already true inside
                // the listener. A denial does not take back an earlier grant.
                if (answer == PermissionAnswer::Granted) granted_.insert(permission);
                answerThreads_.push_back(std::this_thread::get_id());
            }
            // Java's listener call: what the program's side throws stays on
            // this side, as a Java thread would log and drop it.
            try {
                // Runs without mutex_, because the listener may come back with another request or
                // query that locks it.
                request.listener.Call(ListenerMethod(answer), permission);
            } catch (const std::exception&) {
            }
        }
    }
    std::lock_guard lock(mutex_);
    // Once per batch, not per permission, which matches the single increment made for it.
    --answering_;
    answered_.notify_all();
}

// A request made from inside a listener arrives here on an answer thread. Its own batch is still
// counted then, so the early return keeps the thread from joining itself.
void AndroidPluginsStandIn::JoinFinished() {
    // Under mutex_: threads that have answered only wait to be joined.
    if (answering_ != 0) return;
    // With the counter at zero and mutex_ held here, the answer threads have released the mutex
    // for the last time, so joining them under the lock cannot deadlock.
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void AndroidPluginsStandIn::WaitForAnswers() {
    std::vector<std::thread> done;
    {
        std::unique_lock lock(mutex_);
        answered_.wait(lock, [this] { return answering_ == 0; });
        // Takes the threads out of the member, so that they are joined without holding mutex_.
        done.swap(threads_);
    }
    for (std::thread& t : done)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
}

// Looked up when a request is answered, not when it is made, so it also applies to requests
// already held.
void AndroidPluginsStandIn::SetAnswer(std::string permission, PermissionAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.insert_or_assign(std::move(permission), answer);
}

// Changes only what IsPermissionGranted reports; the answer a listener gets still comes from
// SetAnswer. Revoking a name that was not granted does nothing.
void AndroidPluginsStandIn::SetGranted(std::string permission, bool granted) {
    std::lock_guard lock(mutex_);
    if (granted)
        granted_.insert(std::move(permission));
    else
        granted_.erase(permission);
}

// Turning holding off does not release what is already held; that takes AnswerHeld.
void AndroidPluginsStandIn::HoldAnswers(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

int AndroidPluginsStandIn::AnswerHeld() {
    std::vector<Request> held;
    {
        std::lock_guard lock(mutex_);
        held.swap(held_);
        // Returns before the counter is raised, since no Answer call would lower it again.
        if (held.empty()) return 0;
        ++answering_;
    }
    const int count = static_cast<int>(held.size());
    // Runs on a separate thread but is joined at once, so the listener calls are over when this
    // returns. The result counts requests, not permissions: two held requests with three
    // permissions each give 2 after six listener calls. A request made during those calls while
    // holding is on waits for the next AnswerHeld.
    std::thread([this, held = std::move(held)]() mutable { Answer(std::move(held)); }).join();
    return count;
}

int AndroidPluginsStandIn::heldRequests() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(held_.size());
}

std::vector<std::vector<std::string>> AndroidPluginsStandIn::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Has one entry per permission answered, so a request for three permissions adds the same thread
// id three times.
std::vector<std::thread::id> AndroidPluginsStandIn::answerThreads() const {
    std::lock_guard lock(mutex_);
    return answerThreads_;
}

JavaObject AndroidPluginsStandIn::vibrator() const {
    std::lock_guard lock(mutex_);
    return vibrator_;
}

std::string AndroidPluginsStandIn::clipboardText() const {
    std::lock_guard lock(mutex_);
    return clipboard_;
}

void AndroidPluginsStandIn::SetClipboardText(std::string text) {
    std::lock_guard lock(mutex_);
    clipboard_ = std::move(text);
}

void AndroidPluginsStandIn::SetOpenUdid(std::string udid) {
    std::lock_guard lock(mutex_);
    openUdid_ = std::move(udid);
    // Makes GetOpenUdid return the stored text from now on, until Install clears the flag.
    openUdidSet_ = true;
}

void AndroidPluginsStandIn::SetAndroidVersion(int32_t version) {
    std::lock_guard lock(mutex_);
    androidVersion_ = version;
}

}  // namespace Hostrun
