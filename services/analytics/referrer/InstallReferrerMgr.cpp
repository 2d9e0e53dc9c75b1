/*
 * Carries a yes-or-no answer from a Java callback to the main thread and announces it there.
 * GetInstallReferer makes a proxy, binds the manager's handler to it and passes its Java object to
 * the helper class. Java's call then runs through the proxy's lambda and Raise to
 * OnReceiveRefererResult, which posts Answer to the main thread, where the flags are set before
 * the event is sent.
 */
#include "services/analytics/referrer/InstallReferrerMgr.h"

#include <exception>

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/threads/ThreadMgr.h"

namespace Ostra {

using Hostrun::JavaValue;

// The lambda holds `this`, so the object must stay at one address; the manager keeps it behind a
// unique_ptr for that.
InstallResultAndroidProxy::InstallResultAndroidProxy()
    : m_Proxy(std::string(result_Interface_Name),
              [this](std::string_view method, std::span<const JavaValue> args) -> JavaValue {
                  // The count is checked together with the name, so args[0] below always exists.
                  if (method != "onReceiveRefererResult" || args.size() != 1)
                      throw Hostrun::JavaProxy::NoSuchMethod(result_Interface_Name, method);
                  Raise(args[0].AsBool());
                  return JavaValue();
              }) {}

void InstallResultAndroidProxy::AddReceiveRefererResult(RefererResultHandler handler) {
    std::lock_guard lock(m_Lock);
    m_Handlers.push_back(std::move(handler));
}

// Removes one match, the latest added, and does nothing without a match. With handlers A, B, A,
// removing A leaves A, B.
void InstallResultAndroidProxy::RemoveReceiveRefererResult(const RefererResultHandler& handler) {
    std::lock_guard lock(m_Lock);
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        if (*it == handler) {
            // base() of a reverse iterator points one element further on, so the step by std::next
            // makes it name the match itself.
            m_Handlers.erase(std::next(it).base());
            return;
        }
}

// Calls a snapshot outside the lock, so a handler may add or remove handlers without a deadlock.
// One removed during a raise may still be called by it.
void InstallResultAndroidProxy::Raise(bool isOrganic) const {
    std::vector<RefererResultHandler> handlers;
    {
        std::lock_guard lock(m_Lock);
        handlers = m_Handlers;
    }
    for (const RefererResultHandler& handler : handlers) handler(*this, isOrganic);
}

void InstallReferrerMgr::GetInstallReferer() {
    if (!m_ActivityObject) m_ActivityObject = Hostrun::CurrentJavaActivity();
    if (!m_HelperClass) m_HelperClass = std::make_shared<Hostrun::JavaClass>(kHelperClass);
    // Taken here, on the main thread, for the plugin's thread to post to.
    m_MainThread = ThreadMgr::S().mainThread();
    auto proxy = std::make_unique<InstallResultAndroidProxy>();
    // Bound before the query starts, so that even an immediate answer finds its handler.
    proxy->AddReceiveRefererResult(
        RefererResultHandler::Bind<&InstallReferrerMgr::OnReceiveRefererResult>(this));
    // Taken before the move below, which leaves `proxy` null.
    const Hostrun::JavaObject result = proxy->object();
    m_Proxies.push_back(std::move(proxy));
    m_HelperClass->CallStatic("initInstallReferer", m_ActivityObject, result);
}

void InstallReferrerMgr::OnReceiveRefererResult(const InstallResultAndroidProxy&, bool isOrganic) {
    // The plugin's thread: what the answer changes belongs to the main one.
    if (m_MainThread) m_MainThread->PostAction([this, isOrganic] { Answer(isOrganic); });
}

void InstallReferrerMgr::Answer(bool isOrganic) {
    // Both flags are set before the event, so a listener that asks the manager sees the new
    // answer. A later answer overwrites an earlier one.
    m_UserStatus = isOrganic;
    m_Init = true;
    try {
        Log::i("install referer geted => " + std::string(isOrganic ? "True" : "False") +
               (isOrganic ? "organic" : "non-organic"));
        EventSystem::S().Send(SDKEventID::OnAFStatusFetched);
    } catch (const std::exception& e) {
        // A standard exception from the send ends here as a log entry; the flags stay set.
        Log::e(e);
    }
}

// m_MainThread is left as it is, since each GetInstallReferer sets it anew.
void InstallReferrerMgr::Reset() {
    m_UserStatus = true;
    m_Init = false;
    m_ActivityObject = {};
    m_HelperClass.reset();
    m_Proxies.clear();
}

}  // namespace Ostra
