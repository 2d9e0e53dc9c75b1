/*
 * Checks the Java bridge against the in-process VM: how calls find overloads, what fails, what
 * scripts override and how long proxies live. JavaTest resets the one VM of the process and
 * defines demo.Ad before each of its tests, which then make calls and compare results, exceptions
 * or journal entries. The signature test needs no VM, and the threaded proxy test orders its
 * threads with promises and joins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/java/Java.h"
#include "platform/java/JavaVm.h"

namespace Hostrun {
namespace {

// Gives each test a fresh demo.Ad with several overloads of show, some methods without a body,
// which give defaults, and a null static field.
class JavaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The VM outlives each test, so the classes and journal entries of the previous one have
        // to go first.
        JavaVm::Get().Reset();
        JavaVm::Get()
            .Define("demo.Ad")
            .Constructor("(Ljava/lang/String;)V",
                         [](ScriptedObject* self, std::span<const JavaValue> a) {
                             self->SetField("unit", a[0]);
                             return JavaValue();
                         })
            .Method("show", "()V")
            .Method("show", "(Ljava/lang/String;)V")
            .Method("show", "(I)V")
            .Method("setSize", "(FF)V")
            .Method("isReady", "()Z")
            .Method("unit", "()Ljava/lang/String;",
                    [](ScriptedObject* self, auto) { return self->Field("unit"); })
            .Method("put", "(Ljava/lang/Object;)V")
            .StaticMethod("version", "()I", [](auto...) { return JavaValue(int32_t{7}); })
            .StaticField("current", JavaValue(JavaObject()));
    }
    JavaJournal& journal() { return JavaVm::Get().journal(); }
};

TEST_F(JavaTest, CallsFindTheOverloadTheArgumentKindsFitAndAreRecorded) {
    JavaObject ad = JavaObject::New("demo.Ad", "unit-1");
    ad.Call("show");
    ad.Call("show", "scene");
    ad.Call("show", int32_t{2});
    // Both arguments must be floats: a double or an int is another kind and does not fit (FF).
    ad.Call("setSize", 320.f, 50.5f);
    // This null carries the String kind, so it picks the String overload, and it is recorded as
    // null.
    ad.Call("show", JavaValue::NullString());
    // put takes only an Object, so this is the loose fit.
    ad.Call("put", "a string is an object");
    EXPECT_EQ(ad.Call<std::string>("unit"), "unit-1");
    const std::string self = ad.ToString();
    EXPECT_EQ(
        journal().TextsOn(ad),
        (std::vector<std::string>{self + ".show()", self + ".show(\"scene\")", self + ".show(2)",
                                  self + ".setSize(320F, 50.5F)", self + ".show(null)",
                                  self + ".put(\"a string is an object\")", self + ".unit()"}));
    // The constructor's entry holds no object, so it is missing from TextsOn and has to be found
    // by name.
    EXPECT_EQ(journal().Calls("<init>").at(0).target, "new Ad");
    EXPECT_EQ(journal().Calls("show").at(0).thread, std::this_thread::get_id());
}

// Each row makes one call that must throw, and the Java class of the exception tells a missing
// class, method or field from a null receiver.
TEST_F(JavaTest, WhatJavaDoesNotHaveFailsAtTheCall) {
    JavaObject ad = JavaObject::New("demo.Ad", "u");
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* javaClass;
    } rows[] = {
        {"unknown class", [] { JavaClass("demo.Missing"); }, "java.lang.ClassNotFoundException"},
        {"unknown method", [&] { ad.Call("hide"); }, "java.lang.NoSuchMethodError"},
        {"argument of another kind", [&] { ad.Call("show", 2.0); }, "java.lang.NoSuchMethodError"},
        {"int where a float is", [&] { ad.Call("setSize", int32_t{320}, 50.f); },
         "java.lang.NoSuchMethodError"},
        {"result of another kind", [&] { ad.Call<int32_t>("isReady"); },
         "java.lang.NoSuchMethodError"},
        {"constructor without fit", [] { JavaObject::New("demo.Ad", int32_t{1}); },
         "java.lang.NoSuchMethodError"},
        {"call on null", [] { JavaObject().Call("show"); }, "java.lang.NullPointerException"},
        {"field of another kind", [] { JavaClass("demo.Ad").GetStatic<int32_t>("current"); },
         "java.lang.NoSuchFieldError"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            row.call();
            ADD_FAILURE() << "no failure";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.javaClass(), row.javaClass) << e.what();
        }
    }
}

TEST_F(JavaTest, ScriptedFailuresAndAnswersComeBeforeTheBody) {
    JavaObject ad = JavaObject::New("demo.Ad", "u");
    ScriptedObject* s = JavaVm::Scripted(ad);
    EXPECT_FALSE(ad.Call<bool>("isReady"));  // no body: the default
    s->Answer("isReady", true);
    EXPECT_TRUE(ad.Call<bool>("isReady"));
    s->Answer("unit", "scripted");
    EXPECT_EQ(ad.Call<std::string>("unit"), "scripted");
    // Scripted by name alone, so it applies to every overload of show.
    s->Fail("show", "java.lang.IllegalStateException", "not loaded");
    EXPECT_THROW(ad.Call("show"), JavaException);
    s->Forget("show");
    EXPECT_NO_THROW(ad.Call("show"));
    // A data object is answers only: each answer is a getter of its kind.
    JavaObject item =
        JavaVm::Get().MakeObject("demo.LineItem", {{"getEcpm", 1.5f}, {"getName", "n"}});
    EXPECT_EQ(item.Call<float>("getEcpm"), 1.5f);
    // The answer is a Float, so asking for a Double does not use it, and the class declares no
    // such method.
    EXPECT_THROW(item.Call<double>("getEcpm"), JavaException);
    EXPECT_THROW(item.Call<std::string>("getName", int32_t{1}), JavaException);
    EXPECT_EQ(JavaClass("demo.Ad").CallStatic<int32_t>("version"), 7);
}

TEST_F(JavaTest, CoreClassesReadAndBuildArrays) {
    JavaObject array = JavaVm::Get().MakeArray({JavaValue("a"), JavaValue::Null()});
    JavaClass reflect("java.lang.reflect.Array");
    EXPECT_EQ(reflect.CallStatic<int32_t>("getLength", array), 2);
    // Two elements have the indexes 0 and 1, so 2 is the first one outside.
    EXPECT_THROW(reflect.CallStatic<JavaObject>("get", array, int32_t{2}), JavaException);
    JavaObject ints = reflect.CallStatic<JavaObject>(
        "newInstance", JavaClass("java.lang.Integer").object(), int32_t{1});
    // The int is boxed by the Integer constructor because set takes an Object, which a bare int
    // does not fit.
    reflect.CallStatic("set", ints, int32_t{0}, JavaObject::New("java.lang.Integer", int32_t{5}));
    EXPECT_EQ(reflect.CallStatic<JavaObject>("get", ints, int32_t{0}).Call<int32_t>("intValue"), 5);
}

TEST(JavaSignatureTest, ParsesJniSignatures) {
    struct Row {
        const char* jni;
        std::vector<JavaType> params;
        JavaType result;
    } rows[] = {
        {"()V", {}, JavaType::Void},
        {"(ZIJFD)Ljava/lang/String;",
         {JavaType::Boolean, JavaType::Int, JavaType::Long, JavaType::Float, JavaType::Double},
         JavaType::String},
        {"(Ljava/lang/String;Landroid/app/Activity;[I[Ljava/lang/String;)Ljava/lang/Object;",
         {JavaType::String, JavaType::Object, JavaType::Object, JavaType::Object},
         JavaType::Object},
    };
    for (const Row& row : rows) {
        JavaSignature sig = JavaSignature::Parse(row.jni);
        EXPECT_EQ(sig.params, row.params) << row.jni;
        EXPECT_EQ(sig.result, row.result) << row.jni;
    }
    // Between them these break each rule: no opening parenthesis, a void parameter, a class
    // without its ';', no result, text after the result, an unknown letter.
    for (const char* bad : {"", "V", "(V)V", "(Ljava/lang/String)V", "(I)", "(I)VV", "(X)V"})
        EXPECT_THROW(JavaSignature::Parse(bad), std::invalid_argument) << bad;
}

TEST_F(JavaTest, ProxiesAnswerJavaOnItsThreadUntilTheyAreGone) {
    // Declared outside the block so that it outlives the proxy.
    JavaObject registered;
    std::thread::id calledOn;
    {
        JavaProxy proxy("demo.Listener",
                        [&](std::string_view method, std::span<const JavaValue> args) -> JavaValue {
                            calledOn = std::this_thread::get_id();
                            if (method == "accept")
                                return JavaValue(args[0].As<std::string>() == "yes");
                            if (method == "onEvent") return JavaValue();
                            throw JavaProxy::NoSuchMethod("demo.Listener", method);
                        });
        registered = proxy.object();
        // The join makes the handler's write to calledOn visible before it is read below.
        std::thread([&] { EXPECT_TRUE(registered.Call<bool>("accept", "yes")); }).join();
        // Saved now because later calls run the handler on this thread and overwrite calledOn.
        const std::thread::id sdkThread = calledOn;
        EXPECT_NE(sdkThread, std::this_thread::get_id());
        EXPECT_EQ(journal().Calls("accept").at(0).thread, sdkThread);
        EXPECT_THROW(registered.Call("onOther"), JavaException);
        EXPECT_THROW(registered.Call<int32_t>("accept", "yes"),
                     JavaException);  // answered a boolean
    }
    // Java still holds the reference; the owner is gone.
    EXPECT_FALSE(registered.Call<bool>("accept", "yes"));

    // An adopted proxy lives as long as Java holds it.
    std::weak_ptr<JavaInstance> weak;
    {
        JavaObject adopted =
            JavaProxy::Adopt("demo.Filter", [](auto, auto) { return JavaValue(true); });
        // A weak reference, so the test itself does not keep the proxy alive.
        weak = adopted.instance();
        EXPECT_TRUE(adopted.Call<bool>("accept"));
    }
    journal().Clear();  // the journal holds what it recorded
    EXPECT_TRUE(weak.expired());
}

// The promises fix the order: the handler enters and blocks, another thread starts to destroy the
// proxy, and only then is the handler released.
TEST(JavaProxyThreadedTest, DestructionWaitsForCallsInFlightOnOtherThreads) {
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> returned{false}, destroyed{false};
    auto proxy = std::make_unique<JavaProxy>("demo.Listener", [&](auto, auto) {
        entered.set_value();
        released.wait();
        returned = true;
        return JavaValue();
    });
    JavaObject java = proxy->object();
    std::thread sdk([&] { java.Call("onEvent"); });
    // Without this wait the proxy could be destroyed before the call began, with nothing in
    // flight.
    entered.get_future().wait();
    // reset() must not return while the handler runs, so returned has to be true after it.
    std::thread owner([&] {
        proxy.reset();
        destroyed = true;
        EXPECT_TRUE(returned.load());
    });
    // The handler is still blocked, so destruction cannot have finished, whether or not the owner
    // thread has reached reset().
    EXPECT_FALSE(destroyed.load());
    release.set_value();
    owner.join();
    sdk.join();
    EXPECT_TRUE(destroyed.load());

    // A handler may destroy its own proxy.
    std::unique_ptr<JavaProxy> self;
    // Here the call in flight is on the destroying thread itself, so waiting for it would never
    // end: reset() has to return inside the handler.
    self = std::make_unique<JavaProxy>("demo.Listener", [&](auto, auto) {
        self.reset();
        return JavaValue();
    });
    JavaObject selfJava = self->object();
    std::thread([&] { selfJava.Call("onEvent"); }).join();
    EXPECT_EQ(self, nullptr);
}

}  // namespace
}  // namespace Hostrun
