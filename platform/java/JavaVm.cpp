/*
 * Answers calls into Java from classes, methods and scripts held in memory. JavaVm hands out a
 * JavaClassDef by name, and that makes objects, runs static methods and keeps the overloads its
 * ScriptedObjects look up when invoked. A method call picks its overload under the class's lock,
 * then asks the script, then runs the body, and a scripted or body value passes through Checked on
 * its way out. Bodies run after the class's lock is released, so they may call back into the same
 * object or class.
 */
#include "platform/java/JavaVm.h"

#include <algorithm>

namespace Hostrun {

namespace {

// Kept outside the VM's class table, so MakeArray works after a Reset and JavaVm::Find does not
// see this class.
const std::shared_ptr<JavaClassDef>& ArrayClass() {
    static const auto def = std::make_shared<JavaClassDef>("[Ljava.lang.Object;");
    return def;
}
const std::shared_ptr<JavaClassDef>& ClassClass() {
    static const auto def = std::make_shared<JavaClassDef>("java.lang.Class");
    return def;
}

std::string Kinds(std::span<const JavaValue> args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += JavaTypeName(args[i].type());
    }
    return out + ")";
}

// 2: every argument has the parameter's kind; 1: a String stands for an
// Object parameter; 0: no fit.
int Fit(const JavaSignature& sig, std::span<const JavaValue> args) {
    if (sig.params.size() != args.size()) return 0;
    int fit = 2;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].type() == sig.params[i]) continue;
        if (args[i].type() == JavaType::String && sig.params[i] == JavaType::Object) {
            // One loose argument lowers the whole call to 1, and a later mismatch still returns 0.
            // Against (Object, Int), a String and an Int give 1, a String and a Float give 0.
            fit = 1;
            continue;
        }
        return 0;
    }
    return fit;
}

// Brings a scripted or body value to the kind the caller asked for. A Void value becomes the
// default of that kind; otherwise the kinds must be equal, so a String does not pass for an Object
// as it does in Fit.
JavaValue Checked(JavaValue value, JavaType result, std::string_view where) {
    if (result == JavaType::Void) return JavaValue();
    if (value.type() == JavaType::Void) return JavaValue::Default(result);
    if (value.type() != result)
        throw JavaException("java.lang.ClassCastException",
                            std::string(where) + " gave " +
                                std::string(JavaTypeName(value.type())) + " for " +
                                std::string(JavaTypeName(result)));
    return value;
}

void DefineCoreClasses(JavaVm& vm) {
    vm.Define("java.lang.Integer")
        .Constructor("(I)V",
                     [](ScriptedObject* self, std::span<const JavaValue> a) {
                         self->SetField("value", a[0]);
                         return JavaValue();
                     })
        .Method("intValue", "()I", [](ScriptedObject* self, auto) { return self->Field("value"); });
    // Shared by the bodies that take an array, and copied into each because they outlive this
    // function. A null or a proxy is no ScriptedObject, so it throws.
    auto array = [](std::span<const JavaValue> a) {
        ScriptedObject* s = JavaVm::Scripted(a[0].AsObject());
        if (!s)
            throw JavaException("java.lang.IllegalArgumentException", "Argument is not an array");
        return s;
    };
    vm.Define("java.lang.reflect.Array")
        .StaticMethod("getLength", "(Ljava/lang/Object;)I",
                      [array](ScriptedObject*, std::span<const JavaValue> a) {
                          return JavaValue(static_cast<int32_t>(array(a)->elements().size()));
                      })
        .StaticMethod("get", "(Ljava/lang/Object;I)Ljava/lang/Object;",
                      [array](ScriptedObject*, std::span<const JavaValue> a) {
                          return array(a)->Element(a[1].AsInt());
                      })
        .StaticMethod("set", "(Ljava/lang/Object;ILjava/lang/Object;)V",
                      [array](ScriptedObject*, std::span<const JavaValue> a) {
                          array(a)->SetElement(a[1].AsInt(), a[2]);
                          return JavaValue();
                      })
        .StaticMethod("newInstance", "(Ljava/lang/Class;I)Ljava/lang/Object;",
                      [&vm](ScriptedObject*, std::span<const JavaValue> a) {
                          // Must come before the vector is built, where a negative int would turn
                          // into a huge size. The class in a[0] is not read: the result is an
                          // Object array of nulls whichever class is given.
                          if (a[1].AsInt() < 0)
                              throw JavaException("java.lang.NegativeArraySizeException", "");
                          return JavaValue(vm.MakeArray(
                              std::vector<JavaValue>(a[1].AsInt(), JavaValue::Null())));
                      });
}

}  // namespace

// Reads left to right with one shared index i: one() consumes a single type and leaves i on the
// character after it. "(I[J)V" gives the parameters Int and Object and the result Void.
JavaSignature JavaSignature::Parse(std::string_view jni) {
    JavaSignature sig;
    auto bad = [&] { return std::invalid_argument("malformed JNI signature " + std::string(jni)); };
    if (jni.empty() || jni[0] != '(') throw bad();
    size_t i = 1;
    auto one = [&]() -> JavaType {
        if (i >= jni.size()) throw bad();
        bool array = false;
        switch (jni[i]) {
            case 'Z':
                ++i;
                return JavaType::Boolean;
            case 'I':
                ++i;
                return JavaType::Int;
            case 'J':
                ++i;
                return JavaType::Long;
            case 'F':
                ++i;
                return JavaType::Float;
            case 'D':
                ++i;
                return JavaType::Double;
            case 'V':
                ++i;
                return JavaType::Void;
            case '[':
                array = true;
                while (i < jni.size() && jni[i] == '[') ++i;
                if (i < jni.size() && jni[i] != 'L') {
                    // B, C and S count only as array elements; on their own they reach the default
                    // case and throw. V is not in the list, so an array of void is malformed.
                    if (std::string_view("ZIJFDBCS").find(jni[i]) == std::string_view::npos)
                        throw bad();
                    ++i;
                    return JavaType::Object;
                }
                [[fallthrough]];
            case 'L': {
                size_t end = jni.find(';', i);
                if (end == std::string_view::npos) throw bad();
                // The brackets are already skipped and i stands on the L, so only the array flag
                // keeps a String[] from being taken for a String.
                bool string = jni.substr(i, end + 1 - i) == "Ljava/lang/String;";
                i = end + 1;
                return string && !array ? JavaType::String : JavaType::Object;
            }
            default:
                throw bad();
        }
    };
    while (i < jni.size() && jni[i] != ')') {
        JavaType t = one();
        // one() accepts V because the result may be void, so a void parameter has to be refused
        // here.
        if (t == JavaType::Void) throw bad();
        sig.params.push_back(t);
    }
    if (i >= jni.size()) throw bad();
    ++i;
    sig.result = one();
    // Anything left after the result is an error, such as the second V of "(I)VV".
    if (i != jni.size()) throw bad();
    return sig;
}

std::string JavaCall::ToString() const {
    std::string out = target + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].ToString();
    }
    return out + ")";
}

void JavaJournal::Record(JavaCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<JavaCall> JavaJournal::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<JavaCall> JavaJournal::Calls(std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

// A null object matches nothing. Without that test it would match static calls and constructors,
// whose recorded object is null too.
std::vector<JavaCall> JavaJournal::CallsOn(const JavaObject& object) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (object && c.object == object) out.push_back(c);
    return out;
}

// Takes no lock itself: CallsOn locks the mutex, which is not recursive, and the texts are built
// from the copy it returns.
std::vector<std::string> JavaJournal::TextsOn(const JavaObject& object) const {
    std::vector<std::string> out;
    for (const JavaCall& c : CallsOn(object)) out.push_back(c.ToString());
    return out;
}

void JavaJournal::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// Replaces an earlier answer and lifts a failure, so the later of Answer and Fail decides.
void JavaScript::Answer(std::string method, JavaValue value) {
    std::lock_guard lock(scriptMutex_);
    Entry& e = script_[std::move(method)];
    e.answer = std::move(value);
    e.failure.reset();
}

// Leaves an earlier answer in the entry, so AnsweredType still reports it. A failure alone
// declares nothing: calling a method the class lacks then throws NoSuchMethodError, not the
// scripted failure.
void JavaScript::Fail(std::string method, std::string javaClass, std::string message) {
    std::lock_guard lock(scriptMutex_);
    script_[std::move(method)].failure = std::pair(std::move(javaClass), std::move(message));
}

void JavaScript::Forget(std::string_view method) {
    std::lock_guard lock(scriptMutex_);
    if (auto it = script_.find(method); it != script_.end()) script_.erase(it);
}

std::optional<JavaValue> JavaScript::Scripted(std::string_view method) const {
    std::lock_guard lock(scriptMutex_);
    auto it = script_.find(method);
    if (it == script_.end()) return std::nullopt;
    if (it->second.failure)
        throw JavaException(it->second.failure->first, it->second.failure->second);
    return it->second.answer;
}

std::optional<JavaType> JavaScript::AnsweredType(std::string_view method) const {
    std::lock_guard lock(scriptMutex_);
    auto it = script_.find(method);
    if (it == script_.end() || !it->second.answer) return std::nullopt;
    return it->second.answer->type();
}

JavaClassDef::JavaClassDef(std::string name) : name_(std::move(name)) {}

// Adds an overload and never replaces one: of two with the same signature, Find returns the first
// declared. A malformed signature throws before the table changes.
JavaClassDef& JavaClassDef::Method(std::string name, std::string_view signature,
                                   JavaMethodBody body) {
    std::unique_lock lock(mutex_);
    methods_.emplace(std::move(name), MethodDef{JavaSignature::Parse(signature), std::move(body)});
    return *this;
}

JavaClassDef& JavaClassDef::StaticMethod(std::string name, std::string_view signature,
                                         JavaMethodBody body) {
    std::unique_lock lock(mutex_);
    statics_.emplace(std::move(name), MethodDef{JavaSignature::Parse(signature), std::move(body)});
    return *this;
}

JavaClassDef& JavaClassDef::Constructor(std::string_view signature, JavaMethodBody body) {
    std::unique_lock lock(mutex_);
    constructors_.push_back(MethodDef{JavaSignature::Parse(signature), std::move(body)});
    return *this;
}

JavaClassDef& JavaClassDef::StaticField(std::string name, JavaValue value) {
    std::unique_lock lock(mutex_);
    fields_.insert_or_assign(std::move(name), std::move(value));
    return *this;
}

JavaValue JavaClassDef::StaticFieldValue(std::string_view name, JavaType type) const {
    std::shared_lock lock(mutex_);
    auto it = fields_.find(name);
    if (it == fields_.end() || it->second.type() != type)
        throw JavaException(
            "java.lang.NoSuchFieldError",
            name_ + "." + std::string(name) + " of type " + std::string(JavaTypeName(type)));
    return it->second;
}

// Takes no lock and expects the caller to hold mutex_. The reference points into the table, so
// callers copy the MethodDef before they let the lock go.
const JavaClassDef::MethodDef& JavaClassDef::Find(
    const std::multimap<std::string, MethodDef, std::less<>>& table, std::string_view method,
    std::span<const JavaValue> args, JavaType result, std::string_view kind) const {
    const MethodDef* loose = nullptr;
    auto [from, to] = table.equal_range(method);
    for (auto it = from; it != to; ++it) {
        if (it->second.signature.result != result) continue;
        int fit = Fit(it->second.signature, args);
        if (fit == 2) return it->second;
        // The first loose fit is kept while the search goes on, since an exact one may follow.
        // With f(Object) declared before f(String), a String argument still picks f(String).
        if (fit == 1 && !loose) loose = &it->second;
    }
    if (loose) return *loose;
    throw JavaException("java.lang.NoSuchMethodError",
                        std::string(kind) + name_ + "." + std::string(method) + Kinds(args) +
                            " returning " + std::string(JavaTypeName(result)));
}

JavaObject JavaClassDef::NewObject(std::span<const JavaValue> args) {
    JavaMethodBody body;
    {
        std::shared_lock lock(mutex_);
        // A class that declares no constructor can still be made without arguments, and then no
        // body runs. With arguments, the empty list finds nothing and throws.
        if (!constructors_.empty() || !args.empty()) {
            const MethodDef* found = nullptr;
            for (const MethodDef& c : constructors_)
                if (Fit(c.signature, args) == 2 || (!found && Fit(c.signature, args) == 1))
                    found = &c;
            if (!found)
                throw JavaException("java.lang.NoSuchMethodError",
                                    "constructor " + name_ + Kinds(args));
            // Copied because found points into constructors_, which a later Constructor call may
            // reallocate.
            body = found->body;
        }
    }
    // Needs the class to be owned by a shared_ptr, as Define makes it. The object then keeps its
    // class alive after Undefine or Reset.
    auto object = std::make_shared<ScriptedObject>(shared_from_this());
    if (body) body(object.get(), args);
    return JavaObject(object);
}

JavaValue JavaClassDef::CallStatic(std::string_view method, std::span<const JavaValue> args,
                                   JavaType result) {
    std::optional<MethodDef> def;
    {
        std::shared_lock lock(mutex_);
        auto [from, to] = statics_.equal_range(method);
        // The lookup is skipped only for an undeclared name that has an answer and gets no
        // arguments. Otherwise it runs even when an answer exists, so a script does not hide a
        // call with the wrong kinds.
        if (from != to || !AnsweredType(method) || !args.empty())
            def = Find(statics_, method, args, result, "static ");
    }
    std::string where = name_ + "." + std::string(method);
    if (std::optional<JavaValue> scripted = Scripted(method))
        return Checked(*scripted, result, where);
    if (def && def->body) return Checked(def->body(nullptr, args), result, where);
    return JavaValue::Default(result);
}

// Made on the first call and shared from then on. The lock is exclusive because that first call
// writes classObject_.
JavaObject JavaClassDef::classObject() {
    std::unique_lock lock(mutex_);
    if (!classObject_) {
        auto object = std::make_shared<ScriptedObject>(ClassClass());
        object->SetField("name", JavaValue(name_));
        classObject_ = JavaObject(object);
    }
    return classObject_;
}

// The base is initialized before the members, so def->name() is read before def is moved from.
ScriptedObject::ScriptedObject(std::shared_ptr<JavaClassDef> def)
    : JavaInstance(def->name()), def_(std::move(def)) {}

JavaValue ScriptedObject::Invoke(std::string_view method, std::span<const JavaValue> args,
                                 JavaType result) {
    std::optional<JavaClassDef::MethodDef> def;
    {
        std::shared_lock lock(def_->mutex_);
        auto [from, to] = def_->methods_.equal_range(method);
        // Takes the script lock inside the class lock; keep that order. If getEcpm is answered
        // with a Float and asked for as a Double, the kinds differ, so Find runs and throws unless
        // the class declares a fitting method.
        std::optional<JavaType> answered = AnsweredType(method);
        // An answer declares a getter of its own kind.
        if (from != to || !answered || !args.empty() ||
            (result != JavaType::Void && *answered != result))
            def = def_->Find(def_->methods_, method, args, result, "");
    }
    std::string where = className() + "." + std::string(method);
    if (std::optional<JavaValue> scripted = Scripted(method))
        return Checked(*scripted, result, where);
    if (def && def->body) return Checked(def->body(this, args), result, where);
    return JavaValue::Default(result);
}

// A name that was never set gives a default JavaValue instead of throwing.
JavaValue ScriptedObject::Field(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = fields_.find(name);
    return it == fields_.end() ? JavaValue() : it->second;
}

void ScriptedObject::SetField(std::string name, JavaValue value) {
    std::lock_guard lock(mutex_);
    fields_.insert_or_assign(std::move(name), std::move(value));
}

std::vector<JavaValue> ScriptedObject::elements() const {
    std::lock_guard lock(mutex_);
    return elements_;
}

void ScriptedObject::SetElements(std::vector<JavaValue> elements) {
    std::lock_guard lock(mutex_);
    elements_ = std::move(elements);
}

JavaValue ScriptedObject::Element(int32_t index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= elements_.size())
        throw JavaException("java.lang.ArrayIndexOutOfBoundsException", std::to_string(index));
    return elements_[index];
}

// Never grows the array: its length is what SetElements last gave it.
void ScriptedObject::SetElement(int32_t index, JavaValue value) {
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<size_t>(index) >= elements_.size())
        throw JavaException("java.lang.ArrayIndexOutOfBoundsException", std::to_string(index));
    elements_[index] = std::move(value);
}

// Never deleted, so bodies and other threads can use it until the process ends. DefineCoreClasses
// is handed v because calling Get from inside this initialization would re-enter it.
JavaVm& JavaVm::Get() {
    static JavaVm* vm = [] {
        auto* v = new JavaVm();
        DefineCoreClasses(*v);
        return v;
    }();
    return *vm;
}

// The table owns the class. The returned reference dangles after Undefine, Reset or another Define
// of the name, unless an object or a result of Find still holds the class.
JavaClassDef& JavaVm::Define(std::string name) {
    auto def = std::make_shared<JavaClassDef>(name);
    std::unique_lock lock(mutex_);
    classes_.insert_or_assign(std::move(name), def);
    return *def;
}

std::shared_ptr<JavaClassDef> JavaVm::Find(std::string_view name) const {
    std::shared_lock lock(mutex_);
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

void JavaVm::Undefine(std::string_view name) {
    std::unique_lock lock(mutex_);
    if (auto it = classes_.find(name); it != classes_.end()) classes_.erase(it);
}

std::string JniClass(std::string_view className) {
    // Appended piece by piece: GCC 12 misreads "L" + std::string as an
    // overlapping copy (-Wrestrict) at -O2.
    std::string out;
    out.reserve(className.size() + 2);
    out += 'L';
    out += className;
    out += ';';
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

// The parts must already be in JNI form; they are joined without separators or checks. "Z" and
// JniClass("java.lang.String") with the result "V" give "(ZLjava/lang/String;)V".
std::string JniSignature(std::initializer_list<std::string_view> params, std::string_view result) {
    std::string out = "(";
    for (std::string_view p : params) out += p;
    return out + ")" + std::string(result);
}

void JavaVm::Reset() {
    {
        // Released before DefineCoreClasses runs, because Define takes the same lock and would
        // deadlock.
        std::unique_lock lock(mutex_);
        classes_.clear();
    }
    journal_.Clear();
    DefineCoreClasses(*this);
}

JavaObject JavaVm::MakeObject(std::string_view className,
                              std::initializer_list<std::pair<std::string, JavaValue>> answers) {
    std::shared_ptr<JavaClassDef> def = Find(className);
    if (!def) {
        Define(std::string(className));
        // Looked up again because Define returns a plain reference, while the object needs shared
        // ownership of its class.
        def = Find(className);
    }
    auto object = std::make_shared<ScriptedObject>(def);
    // Set on the object, not the class, so two objects of one class can answer differently.
    for (const auto& [method, value] : answers) object->Answer(method, value);
    return JavaObject(object);
}

JavaObject JavaVm::MakeArray(std::vector<JavaValue> elements) {
    auto object = std::make_shared<ScriptedObject>(ArrayClass());
    object->SetElements(std::move(elements));
    return JavaObject(object);
}

ScriptedObject* JavaVm::Scripted(const JavaObject& object) {
    return dynamic_cast<ScriptedObject*>(object.get());
}

}  // namespace Hostrun
