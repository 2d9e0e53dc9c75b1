/*
 * Drives the package handlers by callback: a check or an update raises a busy flag, hands the
 * handlers a listener bound to this object, and goes on when they answer. A check counts the
 * answers until they match the list size. An update keeps a position in the list, and each answer
 * moves it to the next package in need. Totals are summed from the handlers on request.
 */
#include "framework/data/update/ResUpdateMgr.h"

#include "framework/data/net/WWWDownloader.h"

namespace Ostra {

ResPackageHandler& ResUpdateMgr::ResPackageWrap::handler() const {
    if (!m_Handler) m_Handler = std::make_unique<ResPackageHandler>(m_Package);
    return *m_Handler;
}

void ResUpdateMgr::AddPackage(const ResPackage* package, PackageListener listener) {
    if (!package) return;
    m_UpdatePackageList.push_back(std::make_unique<ResPackageWrap>(*package, std::move(listener)));
}

void ResUpdateMgr::CheckUpdate(ResultListener listener) {
    if (m_IsUpdateing) return;
    m_IsUpdateing = true;
    m_OnCheckUpdateListener = std::move(listener);
    if (m_UpdatePackageList.empty()) {
        FireCheckUpdateEvent();
        return;
    }
    m_CheckFinishCount = 0;
    // By index: a handler may answer at once.
    const size_t count = m_UpdatePackageList.size();
    // The size is read again on each pass because the last answer may come inside this loop, and
    // its listener may clear the list.
    for (size_t i = 0; i < count && i < m_UpdatePackageList.size(); ++i)
        m_UpdatePackageList[i]->handler().CheckUpdateList(
            ResPackageHandler::Listener(this, &ResUpdateMgr::OnPackageUpdateCheckResult));
}

void ResUpdateMgr::OnPackageUpdateCheckResult(ResPackageHandler*) {
    if (++m_CheckFinishCount >= static_cast<int32_t>(m_UpdatePackageList.size()))
        FireCheckUpdateEvent();
}

void ResUpdateMgr::FireCheckUpdateEvent() {
    // The flag is lowered and the listener taken out of its field before the call, so that the
    // listener may itself begin a new check or update.
    m_IsUpdateing = false;
    if (ResultListener listener = std::move(m_OnCheckUpdateListener)) {
        m_OnCheckUpdateListener = nullptr;
        listener(needUpdate());
    }
}

void ResUpdateMgr::StartUpdate(ResultListener listener) {
    if (m_IsUpdateing) return;
    m_IsUpdateing = true;
    m_OnUpdateListener = std::move(listener);
    if (!needUpdate()) {
        m_IsUpdateing = false;
        if (ResultListener done = std::move(m_OnUpdateListener)) {
            m_OnUpdateListener = nullptr;
            done(true);
        }
        return;
    }
    m_UpdateIndex = -1;
    TryStartNextUpdate();
}

void ResUpdateMgr::TryStartNextUpdate() {
    // With three packages of which only the second needs an update, the index passes 0 and stops
    // at 1; the answer then carries it past 2 to 3, the end.
    while (++m_UpdateIndex < static_cast<int32_t>(m_UpdatePackageList.size())) {
        ResPackageHandler& handler =
            m_UpdatePackageList[static_cast<size_t>(m_UpdateIndex)]->handler();
        if (!handler.needUpdate()) continue;
        // Only the return may follow: a handler that answers at once has already moved the index
        // on through OnPackageUpdateResult.
        handler.StartUpdate(
            ResPackageHandler::Listener(this, &ResUpdateMgr::OnPackageUpdateResult));
        return;
    }
    FireUpdateEvent();
}

void ResUpdateMgr::OnPackageUpdateResult(ResPackageHandler*) {
    // Sent whether or not the package's update succeeded; the result is judged only at the end, by
    // needUpdate.
    if (m_UpdateIndex >= 0 && m_UpdateIndex < static_cast<int32_t>(m_UpdatePackageList.size()))
        m_UpdatePackageList[static_cast<size_t>(m_UpdateIndex)]->FireEvent(RES_UPDATE_EVENT_FINISH);
    TryStartNextUpdate();
}

void ResUpdateMgr::FireUpdateEvent() {
    m_IsUpdateing = false;
    if (ResultListener listener = std::move(m_OnUpdateListener)) {
        m_OnUpdateListener = nullptr;
        listener(!needUpdate());
    }
}

void ResUpdateMgr::Clear() {
    m_UpdatePackageList.clear();
    m_OnCheckUpdateListener = nullptr;
    m_OnUpdateListener = nullptr;
}

bool ResUpdateMgr::needUpdate() const {
    for (const auto& wrap : m_UpdatePackageList)
        if (wrap->handler().needUpdate()) return true;
    return false;
}

float ResUpdateMgr::needUpdateFileSize() const {
    return Sum<float>(&ResPackageHandler::needUpdateFileSize);
}

int32_t ResUpdateMgr::needUpdateFileCount() const {
    return Sum<int32_t>(&ResPackageHandler::needUpdateFileCount);
}

int32_t ResUpdateMgr::alreadyUpdateFileCount() const {
    return Sum<int32_t>(&ResPackageHandler::alreadyUpdateFileCount);
}

float ResUpdateMgr::alreadyUpdateFileSize() const {
    if (m_UpdatePackageList.empty()) return 0;
    WWWDownloader* downloader = WWWDownloader::S();
    return Sum<float>(&ResPackageHandler::alreadyUpdateFileSize) +
           static_cast<float>(downloader ? downloader->alreadyDownloadSize() : 0);
}

ResPackageHandler* ResUpdateMgr::currentUpdateHandler() const {
    // The index is -1 before the first update and equals the list size after the last package;
    // both give null.
    if (!m_IsUpdateing || m_UpdateIndex < 0 ||
        m_UpdateIndex >= static_cast<int32_t>(m_UpdatePackageList.size()))
        return nullptr;
    return &m_UpdatePackageList[static_cast<size_t>(m_UpdateIndex)]->handler();
}

}  // namespace Ostra
