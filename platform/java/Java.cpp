/*
 * Carries calls between the program and the Java side. Constructor calls, method calls and static
 * field reads are written to the JavaVm's journal first and only then looked up and run, so failed
 * ones appear there too. Arguments and results travel as JavaValue, whose kind is checked without
 * conversion when it is read. In the other direction a ProxyInstance turns Invoke into a call of a
 * C++ handler, and destroying its JavaProxy cuts that link after waiting for handlers running on
 * other threads.
 */
#include "platform/java/Java.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/java/JavaVm.h"
#include "platform/text/Text.h"

namespace Hostrun {

namespace {
// Atomic because instances may be made on several threads at once; the first one gets 1.
std::atomic<int64_t> s_nextId{1};

// "java.lang.Integer" gives "Integer", and a name without a dot is returned whole. The result
// points into the argument's characters and must not outlive them.
std::string_view SimpleName(std::string_view className) {
    size_t dot = className.rfind('.');
    return dot == std::string_view::npos ? className : className.substr(dot + 1);
}

// Reading an Int of 3 as a boolean gives the message "int 3 read as boolean".
[[noreturn]] void CastFailure(const JavaValue& v, JavaType wanted) {
    throw JavaException("java.lang.ClassCastException", std::string(JavaTypeName(v.type())) + " " +
                                                            v.ToString() + " read as " +
                                                            std::string(JavaTypeName(wanted)));
}

// Takes copies of the method name and arguments, so the caller can still pass its own on to the
// callee afterwards.
void Record(std::string target, std::string_view method, const std::vector<JavaValue>& args,
            JavaObject object) {
    JavaVm::Get().journal().Record(JavaCall{std::this_thread::get_id(), std::move(target),
                                            std::string(method), args, std::move(object)});
}

// The Java side of a JavaProxy. Calls count themselves in and out, so that
// Detach can wait for the ones on other threads.
class ProxyInstance final : public JavaInstance {
  public:
    ProxyInstance(std::string interfaceName, JavaProxy::Handler handler)
        : JavaInstance(std::move(interfaceName)), handler_(std::move(handler)) {}

    JavaValue Invoke(std::string_view method, std::span<const JavaValue> args,
                     JavaType result) override {
        JavaProxy::Handler handler;
        {
            std::lock_guard lock(mutex_);
            if (!handler_) return JavaValue::Default(result);
            // One item per running call, so a handler that is called again on the same thread has
            // its id here twice.
            active_.push_back(std::this_thread::get_id());
            // The copy lets the handler run without the lock: it may call back into this proxy or
            // destroy it, and Detach can clear handler_ without pulling the function from under a
            // running call.
            handler = handler_;
        }
        // A destructor, so that the call is counted out even when the handler throws; otherwise
        // Detach would wait forever. It erases a single item, leaving that of an outer call on the
        // same thread.
        struct Leave {
            ProxyInstance* self;
            ~Leave() {
                std::lock_guard lock(self->mutex_);
                auto it = std::find(self->active_.begin(), self->active_.end(),
                                    std::this_thread::get_id());
                self->active_.erase(it);
                self->left_.notify_all();
            }
        } leave{this};
        JavaValue answer = handler(method, args);
        // For a void call whatever the handler answered is dropped, not checked.
        if (result == JavaType::Void) return JavaValue();
        // No widening takes place: an int answered to a caller that declared long is an error.
        if (answer.type() != result)
            throw JavaException("java.lang.ClassCastException",
                                className() + "." + std::string(method) + " answered " +
                                    std::string(JavaTypeName(answer.type())) + " for " +
                                    std::string(JavaTypeName(result)));
        return answer;
    }

    // Clearing the handler under the lock stops new calls before the wait begins. The wait ignores
    // the current thread's own items: if a handler on thread A destroys its proxy while B is also
    // inside, the list must shrink from {A, B} to {A}, and waiting for A would never end. The
    // destroying thread must not hold a lock that a handler on another thread needs to finish.
    void Detach() {
        std::unique_lock lock(mutex_);
        handler_ = nullptr;
        const auto self = std::this_thread::get_id();
        left_.wait(lock, [&] {
            return std::all_of(active_.begin(), active_.end(),
                               [&](std::thread::id t) { return t == self; });
        });
    }

  private:
    std::mutex mutex_;
    std::condition_variable left_;
    JavaProxy::Handler handler_;
    std::vector<std::thread::id> active_;
};
}  // namespace

std::string_view JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::Double:
            return "double";
        case JavaType::String:
            return "String";
        case JavaType::Object:
            return "Object";
    }
    return "?";
}

// The base is initialized before the member, so the class name is still intact for the message
// when it is moved afterwards.
JavaException::JavaException(std::string javaClass, const std::string& message)
    : std::runtime_error(message.empty() ? javaClass : javaClass + ": " + message),
      javaClass_(std::move(javaClass)) {}

JavaInstance::JavaInstance(std::string className)
    : className_(std::move(className)), id_(s_nextId++) {}

JavaObject JavaObject::NewWith(std::string_view className, std::vector<JavaValue> args) {
    Record("new " + std::string(SimpleName(className)), "<init>", args, {});
    auto def = JavaVm::Get().Find(className);
    if (!def) throw JavaException("java.lang.ClassNotFoundException", std::string(className));
    return def->NewObject(args);
}

JavaValue JavaObject::CallWith(std::string_view method, std::vector<JavaValue> args,
                               JavaType result) const {
    // Recorded before the null check, so a call on null is in the journal with the target "null".
    Record(ToString(), method, args, *this);
    // Held for the call: the callee may drop the last other reference.
    std::shared_ptr<JavaInstance> callee = instance_;
    if (!callee)
        throw JavaException("java.lang.NullPointerException",
                            "calling " + std::string(method) + " on null");
    return callee->Invoke(method, args, result);
}

std::string JavaObject::ToString() const {
    if (!instance_) return "null";
    return std::string(SimpleName(instance_->className())) + "#" + Text::ToString(instance_->id());
}

JavaValue JavaValue::NullString() {
    JavaValue v;
    // The kind is set while the variant stays empty; that combination is what marks a null String,
    // as opposed to an empty one.
    v.type_ = JavaType::String;
    return v;
}

// The literal's type picks the constructor and with it the kind: a plain 0 in the Long case would
// yield an Int.
JavaValue JavaValue::Default(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return JavaValue();
        case JavaType::Boolean:
            return JavaValue(false);
        case JavaType::Int:
            return JavaValue(int32_t{0});
        case JavaType::Long:
            return JavaValue(int64_t{0});
        case JavaType::Float:
            return JavaValue(0.f);
        case JavaType::Double:
            return JavaValue(0.0);
        case JavaType::String:
            return NullString();
        case JavaType::Object:
            return Null();
    }
    return JavaValue();
}

bool JavaValue::IsNull() const {
    if (type_ == JavaType::String) return std::holds_alternative<std::monostate>(v_);
    if (type_ == JavaType::Object) return std::get<JavaObject>(v_).IsNull();
    return false;
}

bool JavaValue::AsBool() const {
    if (type_ != JavaType::Boolean) CastFailure(*this, JavaType::Boolean);
    return std::get<bool>(v_);
}
int32_t JavaValue::AsInt() const {
    if (type_ != JavaType::Int) CastFailure(*this, JavaType::Int);
    return std::get<int32_t>(v_);
}
// Strict like the other reads: an Int of 3 is not accepted as a Long.
int64_t JavaValue::AsLong() const {
    if (type_ != JavaType::Long) CastFailure(*this, JavaType::Long);
    return std::get<int64_t>(v_);
}
float JavaValue::AsFloat() const {
    if (type_ != JavaType::Float) CastFailure(*this, JavaType::Float);
    return std::get<float>(v_);
}
double JavaValue::AsDouble() const {
    if (type_ != JavaType::Double) CastFailure(*this, JavaType::Double);
    return std::get<double>(v_);
}
// The pointer leads into this value and is good only while the value lives unchanged.
const std::string* JavaValue::AsString() const {
    if (type_ != JavaType::String) CastFailure(*this, JavaType::String);
    return std::get_if<std::string>(&v_);
}
JavaObject JavaValue::AsObject() const {
    if (type_ != JavaType::Object) CastFailure(*this, JavaType::Object);
    return std::get<JavaObject>(v_);
}

std::string JavaValue::ToString() const {
    switch (type_) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return std::get<bool>(v_) ? "true" : "false";
        case JavaType::Int:
            return Text::ToString(std::get<int32_t>(v_));
        case JavaType::Long:
            return Text::ToString(std::get<int64_t>(v_)) + "L";
        case JavaType::Float:
            return Text::ToString(std::get<float>(v_)) + "F";
        case JavaType::Double:
            return Text::ToString(std::get<double>(v_)) + "D";
        case JavaType::String: {
            const std::string* s = std::get_if<std::string>(&v_);
            // A null String prints without quotes, which tells it from the text "null". Quotes
            // inside the text are not escaped.
            return s ? "\"" + *s + "\"" : "null";
        }
        case JavaType::Object:
            return std::get<JavaObject>(v_).ToString();
    }
    return "?";
}

bool operator==(const JavaValue& a, const JavaValue& b) {
    // The kind has to be compared as well, since Void and a null String both hold the empty
    // alternative.
    return a.type_ == b.type_ && a.v_ == b.v_;
}

// The class is looked up once, here; later calls use the definition found, which this object keeps
// alive.
JavaClass::JavaClass(std::string_view name) : def_(JavaVm::Get().Find(name)) {
    if (!def_) throw JavaException("java.lang.ClassNotFoundException", std::string(name));
}

JavaValue JavaClass::CallStaticWith(std::string_view method, std::vector<JavaValue> args,
                                    JavaType result) const {
    Record(std::string(SimpleName(def_->name())), method, args, {});
    return def_->CallStatic(method, args, result);
}

JavaValue JavaClass::GetStaticWith(std::string_view field, JavaType type) const {
    // A field read is journalled like a call without arguments, with the field's name in place of
    // the method's.
    Record(std::string(SimpleName(def_->name())), field, {}, {});
    return def_->StaticFieldValue(field, type);
}

const std::string& JavaClass::name() const {
    return def_->name();
}

JavaObject JavaClass::object() const {
    return def_->classObject();
}

JavaProxy::JavaProxy(std::string interfaceName, Handler handler)
    : object_(std::make_shared<ProxyInstance>(std::move(interfaceName), std::move(handler))) {}

JavaProxy::~JavaProxy() {
    // The cast holds because the constructor puts a ProxyInstance into object_ and nothing
    // replaces it. Java may keep its reference after this.
    static_cast<ProxyInstance*>(object_.get())->Detach();
}

JavaObject JavaProxy::Adopt(std::string interfaceName, Handler handler) {
    // No JavaProxy means no Detach: the handler stays callable as long as a reference exists. A
    // handler that captures a reference to its own object would keep itself alive forever.
    return JavaObject(
        std::make_shared<ProxyInstance>(std::move(interfaceName), std::move(handler)));
}

// Returns the exception instead of throwing it, so the handler has to write the throw itself.
JavaException JavaProxy::NoSuchMethod(std::string_view interfaceName, std::string_view method) {
    return JavaException(
        "java.lang.NoSuchMethodError",
        std::string(interfaceName) + "." + std::string(method) + " has no implementation");
}

JavaObject CurrentJavaActivity() {
    // Throws if the player class is not defined, and leaves a journal record under "HostrunPlayer"
    // at each call.
    return JavaClass(kJavaPlayerClassName).GetStatic<JavaObject>("currentActivity");
}

}  // namespace Hostrun
