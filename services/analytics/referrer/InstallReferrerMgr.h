#pragma once
// The install referrer: asks the maker's Android utility plugin whether the
// installation came from an organic source, keeps the answer for the run and
// announces it as OnAFStatusFetched (2000035). Nothing in this system starts
// the query.
//
// What a caller must know: the plugin answers on a Java thread of its own;
// the answer is handed to the main-thread queue, so the flags change and the
// event goes out on the main thread. Before an answer the install counts as
// organic and isInit is false. Each query makes a new result object, kept
// until the manager goes. Main thread only, but for the proxy's raise.
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "framework/core/threads/TaskLoop.h"
#include "platform/java/Java.h"
#include "platform/scene/Delegate.h"

namespace Ostra {

class InstallResultAndroidProxy;

using RefererResultHandler =
    Hostrun::Delegate<void(const InstallResultAndroidProxy& sender, bool isOrganic)>;

// The Java interface "com.pellumutils.installreferer.IInstallRefererResult":
// the plugin's onReceiveRefererResult(boolean) raises OnReceiveRefererResult
// on the plugin's thread.
class InstallResultAndroidProxy {
  public:
    static constexpr std::string_view result_Interface_Name =
        "com.pellumutils.installreferer.IInstallRefererResult";

    InstallResultAndroidProxy();

    // Safe against raises and other changes on other threads.
    void AddReceiveRefererResult(RefererResultHandler handler);
    void RemoveReceiveRefererResult(const RefererResultHandler& handler);
    const Hostrun::JavaObject& object() const { return m_Proxy.object(); }

  private:
    void Raise(bool isOrganic) const;

    mutable std::mutex m_Lock;
    std::vector<RefererResultHandler> m_Handlers;
    // Last: destroyed first, waiting for Java's calls under way.
    Hostrun::JavaProxy m_Proxy;
};

class InstallReferrerMgr : public TSingleton<InstallReferrerMgr> {
  public:
    static constexpr std::string_view kHelperClass =
        "com.pellumutils.installreferer.IntallRefererHelper";

    bool isNonOrganicUser() const { return !m_UserStatus; }
    void isNonOrganicUser(bool value) { m_UserStatus = !value; }
    bool isInit() const { return m_Init; }

    // Starts a query with a new result object.
    void GetInstallReferer();
    // An answer, on the main thread.
    void OnReceiveRefererResult(const InstallResultAndroidProxy& sender, bool isOrganic);

    // Forgets the answer and the result objects (tests).
    void Reset();

  private:
    void Answer(bool isOrganic);

    bool m_UserStatus = true;
    bool m_Init = false;
    Hostrun::JavaObject m_ActivityObject;
    std::shared_ptr<Hostrun::JavaClass> m_HelperClass;
    IThreadHandler* m_MainThread = nullptr;
    std::vector<std::unique_ptr<InstallResultAndroidProxy>> m_Proxies;
};

}  // namespace Ostra
