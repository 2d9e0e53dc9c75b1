/*
 * Turns C++ callbacks into a Java listener and passes permission checks and requests to the plugin
 * object. Each call first gets the activity and the plugin from a cache under a mutex, then talks
 * to Java with its own copies after the lock is released. Answers come back through the listener's
 * handler, which picks the action by the Java method's name.
 */
#include "services/platform/device/AndroidPermissionsManager.h"

#include <memory>
#include <mutex>
#include <utility>

#include "framework/core/extensions/JavaArrays.h"

namespace Ostra {

using Hostrun::JavaClass;
using Hostrun::JavaObject;
using Hostrun::JavaValue;

AndroidPermissionCallback::AndroidPermissionCallback(Action onGranted, Action onDenied,
                                                     Action onDeniedAndDontAskAgain) {
    struct Actions {
        Action granted, denied, deniedAndDontAskAgain;
    };
    // The handler shares ownership of the actions, so they outlive the AndroidPermissionCallback,
    // which a caller may drop as soon as the request is made.
    auto actions = std::make_shared<const Actions>(
        Actions{std::move(onGranted), std::move(onDenied), std::move(onDeniedAndDontAskAgain)});
    m_Proxy = Hostrun::JavaProxy::Adopt(
        std::string(kInterfaceName), [actions](std::string_view method, std::span<const JavaValue> args) {
            const Action* action = nullptr;
            if (method == "OnPermissionGranted")
                action = &actions->granted;
            else if (method == "OnPermissionDenied")
                action = &actions->denied;
            else if (method == "OnPermissionDeniedAndDontAskAgain")
                action = actions->deniedAndDontAskAgain ? &actions->deniedAndDontAskAgain : &actions->denied;
            else
                throw Hostrun::JavaProxy::NoSuchMethod(kInterfaceName, method);
            // An empty action is skipped, and an answer without arguments passes an empty
            // permission name.
            if (*action) (*action)(args.empty() ? std::string() : args[0].As<std::string>());
            return JavaValue();
        });
}

namespace {

// Made on first use, from whichever thread asks first.
struct Cached {
    std::mutex mutex;
    JavaObject activity;
    JavaObject service;
};

Cached& Cache() {
    static Cached cached;
    return cached;
}

// The lock spans both lookups, so threads that ask first at the same time do not create two plugin
// objects. A lookup that throws leaves its slot empty and the next call tries again; an activity
// already found is kept.
std::pair<JavaObject, JavaObject> ActivityAndService() {
    Cached& c = Cache();
    std::lock_guard lock(c.mutex);
    if (!c.activity)
        c.activity = JavaClass(Hostrun::kJavaPlayerClassName).GetStatic<JavaObject>("currentActivity");
    if (!c.service) c.service = JavaObject::New(AndroidPermissionsManager::kPluginClassName);
    return {c.activity, c.service};
}

}  // namespace

bool AndroidPermissionsManager::IsPermissionGranted(std::string_view permission) {
    auto [activity, service] = ActivityAndService();
    return service.Call<bool>("IsPermissionGranted", activity, permission);
}

void AndroidPermissionsManager::RequestPermission(std::span<const std::string> permissions,
                                                  const AndroidPermissionCallback& callback) {
    auto [activity, service] = ActivityAndService();
    service.Call("RequestPermissionAsync", activity, JavaArrays::ToStringArray(permissions), callback.proxy());
}

void AndroidPermissionsManager::RequestPermission(const std::string& permission,
                                                  const AndroidPermissionCallback& callback) {
    // The span views the caller's string as an array of one, without a copy.
    RequestPermission(std::span<const std::string>(&permission, 1), callback);
}

void AndroidPermissionsManager::ForgetCached() {
    // A call that already took its copies goes on with the old objects; the next one looks them up
    // afresh.
    Cached& c = Cache();
    std::lock_guard lock(c.mutex);
    c.activity = {};
    c.service = {};
}

}  // namespace Ostra
