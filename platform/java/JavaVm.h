#pragma once
// The in-process stand-in of Java behind java/Java.h: the classes that exist,
// their methods as the stand-in answers them, scripted objects, and a journal
// of every call that crosses, in either direction, with its thread.
//
// Methods are declared with JNI signatures ("(ZLjava/lang/String;)V"); a
// call finds the method by name and by the kinds of its arguments (a String
// parameter takes a String or a null String, any other reference parameter
// an object or null), and its declared result kind must be the method's.
// Otherwise the call throws java.lang.NoSuchMethodError, as a real bridge
// does. A method answers, in this order: the failure or answer scripted on
// its object (or, for static methods, its class), its body, else the default
// of its result kind. A scripted answer on a method the class does not
// declare declares it, taking no arguments: data objects are answers only.
//
// One VM per process. Tests Reset it and define what they need; every member
// is safe from any thread.
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/java/Java.h"

namespace Hostrun {

class ScriptedObject;

// The JNI form of a class, "Landroid/app/Activity;", and of a method's
// signature from those of its parameters and result.
std::string JniClass(std::string_view className);
std::string JniSignature(std::initializer_list<std::string_view> params, std::string_view result);

// A parsed JNI method signature.
struct JavaSignature {
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;
    // Throws std::invalid_argument for a malformed signature.
    static JavaSignature Parse(std::string_view jni);
};

// One crossing: a constructor ("<init>"), a static or instance call, a static
// field read, or Java calling a proxy.
struct JavaCall {
    std::thread::id thread;
    // "new CorvaneAds", "CorvaneAds" (static), "BannerAdView#12".
    std::string target;
    std::string method;
    std::vector<JavaValue> args;
    // The instance called, null for static calls and constructors.
    JavaObject object;
    // target.method(args): "BannerAdView#12.setMuted(true)".
    std::string ToString() const;
};

// The calls in order. It holds the objects it recorded: clear it before
// testing that one has gone.
class JavaJournal {
  public:
    void Record(JavaCall call);
    std::vector<JavaCall> Calls() const;
    // The calls of that method name, in order.
    std::vector<JavaCall> Calls(std::string_view method) const;
    // The calls made on that object, in order.
    std::vector<JavaCall> CallsOn(const JavaObject& object) const;
    // ToString of each call on that object: the shortest way to compare.
    std::vector<std::string> TextsOn(const JavaObject& object) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<JavaCall> calls_;
};

// What a scripted method does when called: the object (null for static
// methods) and the arguments, already matched to the signature.
using JavaMethodBody =
    std::function<JavaValue(ScriptedObject* self, std::span<const JavaValue> args)>;

// Scripted answers and failures by method name, shared by classes (static
// methods) and objects.
class JavaScript {
  public:
    void Answer(std::string method, JavaValue value);
    void Fail(std::string method, std::string javaClass, std::string message = {});
    void Forget(std::string_view method);

  protected:
    struct Entry {
        std::optional<JavaValue> answer;
        std::optional<std::pair<std::string, std::string>> failure;
    };
    // Throws the failure, or gives the answer, for the method.
    std::optional<JavaValue> Scripted(std::string_view method) const;
    std::optional<JavaType> AnsweredType(std::string_view method) const;

    mutable std::mutex scriptMutex_;
    std::map<std::string, Entry, std::less<>> script_;
};

class JavaClassDef : public JavaScript, public std::enable_shared_from_this<JavaClassDef> {
  public:
    explicit JavaClassDef(std::string name);
    const std::string& name() const { return name_; }

    JavaClassDef& Method(std::string name, std::string_view signature, JavaMethodBody body = {});
    JavaClassDef& StaticMethod(std::string name, std::string_view signature,
                               JavaMethodBody body = {});
    // The body gets the new object; the result is ignored.
    JavaClassDef& Constructor(std::string_view signature, JavaMethodBody body = {});
    JavaClassDef& StaticField(std::string name, JavaValue value);

    JavaValue StaticFieldValue(std::string_view name, JavaType type) const;
    JavaObject NewObject(std::span<const JavaValue> args);
    JavaValue CallStatic(std::string_view method, std::span<const JavaValue> args, JavaType result);
    JavaObject classObject();

  private:
    friend class ScriptedObject;
    struct MethodDef {
        JavaSignature signature;
        JavaMethodBody body;
    };
    // Throws NoSuchMethodError when no overload fits.
    const MethodDef& Find(const std::multimap<std::string, MethodDef, std::less<>>& table,
                          std::string_view method, std::span<const JavaValue> args, JavaType result,
                          std::string_view kind) const;

    std::string name_;
    mutable std::shared_mutex mutex_;
    std::multimap<std::string, MethodDef, std::less<>> methods_, statics_;
    std::vector<MethodDef> constructors_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    JavaObject classObject_;
};

// An object of a stand-in class: scripted answers, named fields the bodies
// keep their state in, and, for arrays, elements.
class ScriptedObject : public JavaInstance, public JavaScript {
  public:
    explicit ScriptedObject(std::shared_ptr<JavaClassDef> def);
    JavaValue Invoke(std::string_view method, std::span<const JavaValue> args,
                     JavaType result) override;

    JavaValue Field(std::string_view name) const;
    void SetField(std::string name, JavaValue value);
    std::vector<JavaValue> elements() const;
    void SetElements(std::vector<JavaValue> elements);
    JavaValue Element(int32_t index) const;  // java.lang.ArrayIndexOutOfBoundsException
    void SetElement(int32_t index, JavaValue value);

  private:
    std::shared_ptr<JavaClassDef> def_;
    mutable std::mutex mutex_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    std::vector<JavaValue> elements_;
};

class JavaVm {
  public:
    static JavaVm& Get();

    // A new, empty class under the name (replacing one of that name).
    JavaClassDef& Define(std::string name);
    // Null when Java has no such class.
    std::shared_ptr<JavaClassDef> Find(std::string_view name) const;
    // Takes the class out, as a build without its library (objects still
    // referenced keep working).
    void Undefine(std::string_view name);
    // Forgets every class and the journal (objects still referenced keep
    // working).
    void Reset();

    JavaJournal& journal() { return journal_; }

    // A scripted object of the class (defined empty when absent) answering
    // the given no-argument getters: the shape of the SDK's data objects.
    JavaObject MakeObject(std::string_view className,
                          std::initializer_list<std::pair<std::string, JavaValue>> answers = {});
    // A java.lang.Object[] holding the values.
    JavaObject MakeArray(std::vector<JavaValue> elements);

    // The ScriptedObject behind a reference; null for nulls and proxies.
    static ScriptedObject* Scripted(const JavaObject& object);

  private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::shared_ptr<JavaClassDef>, std::less<>> classes_;
    JavaJournal journal_;
};

}  // namespace Hostrun
