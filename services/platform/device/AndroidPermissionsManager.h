#pragma once
// Android runtime permissions through the permissions plugin
// ("com.hostrun3d.plugin.HostrunAndroidPermissions") over the Java bridge.
//
// What a caller must know: answers come once per asked permission, on the
// plugin's thread, and run the callbacks there with no hand-off; work that
// touches the event bus, timers or scene objects goes through the
// main-thread queue first. A Java failure (no plugin class, an exception in
// the plugin) reaches the caller as the bridge's JavaException, and then no
// answer comes.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/java/Java.h"

namespace Ostra {

// The plugin's listener: a Java proxy of
// "com.hostrun3d.plugin.HostrunAndroidPermissions$IPermissionRequestResult2".
// Java alone keeps it, so it lives until the plugin has let go of it.
class AndroidPermissionCallback {
public:
    using Action = std::function<void(const std::string& permissionName)>;

    static constexpr std::string_view kInterfaceName =
        "com.hostrun3d.plugin.HostrunAndroidPermissions$IPermissionRequestResult2";

    // Any of the three may be empty. A denied-and-never-ask-again answer
    // without its own action runs the denied one.
    AndroidPermissionCallback(Action onGranted, Action onDenied, Action onDeniedAndDontAskAgain);

    // What to hand to Java.
    const Hostrun::JavaObject& proxy() const { return m_Proxy; }

private:
    Hostrun::JavaObject m_Proxy;
};

class AndroidPermissionsManager {
public:
    static constexpr std::string_view kPluginClassName = "com.hostrun3d.plugin.HostrunAndroidPermissions";

    AndroidPermissionsManager() = delete;

    // The plugin's answer.
    static bool IsPermissionGranted(std::string_view permission);
    // Returns at once; the answers come on the callback.
    static void RequestPermission(std::span<const std::string> permissions, const AndroidPermissionCallback& callback);
    static void RequestPermission(const std::string& permission, const AndroidPermissionCallback& callback);

    // Forgets the cached activity and plugin object (a new stand-in Java).
    static void ForgetCached();
};

}  // namespace Ostra
