#pragma once
// The engine's bridge to Java, as the program sees it: classes by name with
// their static methods and fields, objects made by constructors or returned
// by calls, instance calls by method name with boxed arguments and a declared
// result kind, and proxies through which Java calls objects of this program
// that implement a Java interface.
//
// This host has no Java: every class and object lives in the in-process
// stand-in of java/JavaVm.h, which tests fill with the classes they need and
// which records every call. A failure on the Java side (a missing class or
// method, an exception a method throws, a result of another kind than
// declared) comes back as a JavaException thrown at the call. Any thread may
// call; Java's calls into a proxy come on the thread that makes them.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Hostrun {

// The engine's Java player class, whose static field "currentActivity" holds
// the game's Android activity.
inline constexpr std::string_view kJavaPlayerClassName = "com.hostrun3d.player.HostrunPlayer";

// The kinds a value takes when it crosses: Java's primitives, String and
// object references.
enum class JavaType : uint8_t { Void, Boolean, Int, Long, Float, Double, String, Object };
std::string_view JavaTypeName(JavaType type);

// A Java throwable, by its class name ("java.lang.NoSuchMethodError").
class JavaException : public std::runtime_error {
  public:
    JavaException(std::string javaClass, const std::string& message);
    const std::string& javaClass() const { return javaClass_; }

  private:
    std::string javaClass_;
};

class JavaValue;

class JavaObject;

// An object on the Java side.
class JavaInstance : public std::enable_shared_from_this<JavaInstance> {
  public:
    explicit JavaInstance(std::string className);
    virtual ~JavaInstance() = default;
    JavaInstance(const JavaInstance&) = delete;
    JavaInstance& operator=(const JavaInstance&) = delete;

    const std::string& className() const { return className_; }
    // Unique in the process; shown in the journal ("BannerAdView#12").
    int64_t id() const { return id_; }
    // Runs a method; `result` is the kind the caller declared.
    virtual JavaValue Invoke(std::string_view method, std::span<const JavaValue> args,
                             JavaType result) = 0;
    // A reference to this object.
    JavaObject self();

  private:
    std::string className_;
    int64_t id_;
};

// A reference to a Java object, or Java's null. Copies refer to the same
// object; the object lives while a reference to it does.
class JavaObject {
  public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

    // A new object of the class, through the constructor the arguments fit.
    template <class... A>
    static JavaObject New(std::string_view className, const A&... args);
    static JavaObject NewWith(std::string_view className, std::vector<JavaValue> args);

    // An instance call; R is void, bool, int32_t, int64_t, float, double,
    // std::string (a null String reads as "") or JavaObject. A call on null
    // throws java.lang.NullPointerException.
    template <class R = void, class... A>
    R Call(std::string_view method, const A&... args) const;
    JavaValue CallWith(std::string_view method, std::vector<JavaValue> args, JavaType result) const;

    bool IsNull() const { return !instance_; }
    explicit operator bool() const { return static_cast<bool>(instance_); }
    JavaInstance* get() const { return instance_.get(); }
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }
    // The journal's name for it: "SimpleClassName#id", or "null".
    std::string ToString() const;

    friend bool operator==(const JavaObject& a, const JavaObject& b) {
        return a.instance_ == b.instance_;
    }

  private:
    std::shared_ptr<JavaInstance> instance_;
};

// One value crossing the bridge. Strings and objects may be null and keep
// their kind when they are.
class JavaValue {
  public:
    JavaValue() = default;  // Void: no value
    JavaValue(bool v) : type_(JavaType::Boolean), v_(v) {}
    JavaValue(int32_t v) : type_(JavaType::Int), v_(v) {}
    JavaValue(int64_t v) : type_(JavaType::Long), v_(v) {}
    JavaValue(float v) : type_(JavaType::Float), v_(v) {}
    JavaValue(double v) : type_(JavaType::Double), v_(v) {}
    JavaValue(std::string v) : type_(JavaType::String), v_(std::move(v)) {}
    JavaValue(std::string_view v) : JavaValue(std::string(v)) {}
    JavaValue(const char* v) : JavaValue(std::string(v)) {}
    JavaValue(JavaObject v) : type_(JavaType::Object), v_(std::move(v)) {}
    // Any other pointer would silently become a boolean.
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) JavaValue(T*)
    = delete;

    static JavaValue NullString();
    static JavaValue Null() { return JavaValue(JavaObject()); }
    // What a method of that result kind answers when it answers nothing:
    // false, 0, null.
    static JavaValue Default(JavaType type);

    JavaType type() const { return type_; }
    // A null String or null object.
    bool IsNull() const;
    // Typed reads; a value of another kind throws java.lang.ClassCastException.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    // Null for a null String.
    const std::string* AsString() const;
    JavaObject AsObject() const;
    template <class R>
    R As() const;

    // The journal's text: true, 3, 3L, 1.5F, 1.5D, "text", null,
    // SimpleClassName#id.
    std::string ToString() const;

    // Same kind and value; objects by identity.
    friend bool operator==(const JavaValue& a, const JavaValue& b);
    friend std::ostream& operator<<(std::ostream& out, const JavaValue& v) {
        return out << v.ToString();
    }

  private:
    JavaType type_ = JavaType::Void;
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject> v_;
};

inline JavaObject JavaInstance::self() {
    return JavaObject(shared_from_this());
}

template <class R>
constexpr JavaType JavaTypeOf() {
    if constexpr (std::is_void_v<R>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<R, bool>)
        return JavaType::Boolean;
    else if constexpr (std::is_same_v<R, int32_t>)
        return JavaType::Int;
    else if constexpr (std::is_same_v<R, int64_t>)
        return JavaType::Long;
    else if constexpr (std::is_same_v<R, float>)
        return JavaType::Float;
    else if constexpr (std::is_same_v<R, double>)
        return JavaType::Double;
    else if constexpr (std::is_same_v<R, std::string>)
        return JavaType::String;
    else {
        static_assert(std::is_same_v<R, JavaObject>, "not a Java result kind");
        return JavaType::Object;
    }
}

template <class R>
R JavaValue::As() const {
    if constexpr (std::is_same_v<R, bool>)
        return AsBool();
    else if constexpr (std::is_same_v<R, int32_t>)
        return AsInt();
    else if constexpr (std::is_same_v<R, int64_t>)
        return AsLong();
    else if constexpr (std::is_same_v<R, float>)
        return AsFloat();
    else if constexpr (std::is_same_v<R, double>)
        return AsDouble();
    else if constexpr (std::is_same_v<R, std::string>) {
        const std::string* s = AsString();
        return s ? *s : std::string();
    } else {
        static_assert(std::is_same_v<R, JavaObject>, "not a Java result kind");
        return AsObject();
    }
}

template <class... A>
JavaObject JavaObject::New(std::string_view className, const A&... args) {
    return NewWith(className, std::vector<JavaValue>{JavaValue(args)...});
}

template <class R, class... A>
R JavaObject::Call(std::string_view method, const A&... args) const {
    JavaValue result =
        CallWith(method, std::vector<JavaValue>{JavaValue(args)...}, JavaTypeOf<R>());
    if constexpr (!std::is_void_v<R>) return result.template As<R>();
}

class JavaClassDef;

// A Java class by its fully qualified name ("java.lang.Integer"). Making one
// for a class Java does not have throws java.lang.ClassNotFoundException.
class JavaClass {
  public:
    explicit JavaClass(std::string_view name);

    template <class R = void, class... A>
    R CallStatic(std::string_view method, const A&... args) const {
        JavaValue result =
            CallStaticWith(method, std::vector<JavaValue>{JavaValue(args)...}, JavaTypeOf<R>());
        if constexpr (!std::is_void_v<R>) return result.template As<R>();
    }
    JavaValue CallStaticWith(std::string_view method, std::vector<JavaValue> args,
                             JavaType result) const;

    template <class R>
    R GetStatic(std::string_view field) const {
        return GetStaticWith(field, JavaTypeOf<R>()).template As<R>();
    }
    JavaValue GetStaticWith(std::string_view field, JavaType type) const;

    const std::string& name() const;
    // The class itself as a Java object (a java.lang.Class), for calls that
    // take one.
    JavaObject object() const;

  private:
    std::shared_ptr<JavaClassDef> def_;
};

// The game's Android activity: the player class's "currentActivity",
// looked up at each call.
JavaObject CurrentJavaActivity();

// An object of this program that Java sees as an implementation of a Java
// interface: each call of an interface method reaches the handler with the
// method's name and arguments, on the caller's thread. The handler answers
// the method's result (nothing for void methods) and throws a JavaException
// (NoSuchMethod below) for a method it does not implement; whatever else it
// throws goes back to the Java caller.
//
// Java's reference keeps the proxy's Java side alive, not its owner: once
// the JavaProxy is destroyed, Java's calls reach nothing and answer the
// result kind's default. Destruction waits for calls in flight on other
// threads, so an owner that keeps its proxy as its last member is never
// called half destroyed; a handler may destroy its own proxy.
class JavaProxy {
  public:
    using Handler =
        std::function<JavaValue(std::string_view method, std::span<const JavaValue> args)>;

    JavaProxy(std::string interfaceName, Handler handler);
    ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // What to hand to Java.
    const JavaObject& object() const { return object_; }

    // A proxy that Java alone keeps: it lives as long as a reference to it.
    static JavaObject Adopt(std::string interfaceName, Handler handler);
    // The throwable for a method the handler does not implement.
    static JavaException NoSuchMethod(std::string_view interfaceName, std::string_view method);

  private:
    JavaObject object_;
};

}  // namespace Hostrun
