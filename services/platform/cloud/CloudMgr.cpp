/*
 * Builds a GET address from server settings, application identifier and file name, sends the
 * request and turns its outcome into a call of one of two callbacks. The settings sit in one
 * process-wide record, so they can be set before a manager exists. GetCloudTextRes keeps each
 * request in m_Requests until OnCompleted has run and a later OnFrame erases it.
 */
#include "services/platform/cloud/CloudMgr.h"

#include <algorithm>

#include "framework/data/config/AppConfig.h"
#include "framework/data/i18n/CloudTexts.h"
#include "platform/device/Device.h"
#include "framework/core/log/Log.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"

namespace Ostra {

namespace {
struct Server {
    std::string cloudUrl;
    std::string bundleIdentifier;
};
// A function-local static is built on first use, so static functions can reach it whatever the
// order of initialisation.
Server& server() {
    static Server s;
    return s;
}
}  // namespace

CloudMgr::CloudMgr() = default;
CloudMgr::~CloudMgr() = default;

void CloudMgr::SetCloudServer(std::string cloudUrl, std::string bundleIdentifier) {
    server() = {std::move(cloudUrl), std::move(bundleIdentifier)};
}
std::string CloudMgr::cloudUrl() {
    // Each setting falls back by itself: an empty address here leaves a bundle identifier that was
    // set in force.
    if (!server().cloudUrl.empty()) return server().cloudUrl;
    return AppConfig::S()->cloudUrl();
}
std::string CloudMgr::bundleIdentifier() {
    if (!server().bundleIdentifier.empty()) return server().bundleIdentifier;
    return Hostrun::Device::applicationIdentifier();
}

void CloudMgr::InstallAsTextSource() {
    CloudTexts::Install([](const std::string& fileName, CloudTexts::OnText success, CloudTexts::OnText error) {
        // The manager is looked up at each fetch, not captured, so the installed function holds no
        // pointer to an old one. When S() gives null, neither callback runs.
        if (CloudMgr* mgr = CloudMgr::S()) mgr->GetCloudTextRes(fileName, std::move(success), std::move(error));
    });
}

void CloudMgr::GetCloudTextRes(const std::string& fileName, OnGetCloudTextSuccess success, OnGetCloudError error) {
    std::string url = cloudUrl() + "/" + Hostrun::Url::EncodeSegment(bundleIdentifier()) + "/" +
                      Hostrun::Url::EncodeSegment(fileName);
    auto request = std::make_unique<Hostrun::UrlRequest>(std::move(url));
    request->SetTimeout(kTimeoutSeconds);
    request->SetConnectTimeout(kTimeoutSeconds);
    request->SetReadTimeout(kTimeoutSeconds);
    request->SetMaxBytes(kMaxBytes);
    request->SetOnCompleted([this, success = std::move(success), error = std::move(error)](Hostrun::UrlRequest& r) {
        OnCompleted(r, success, error);
    });
    // The reference is taken before the move. It stays valid because the request lives on the heap
    // and only its pointer moves, even when the vector grows.
    Hostrun::UrlRequest& sent = *request;
    m_Requests.push_back(std::move(request));
    sent.Send();
}

void CloudMgr::OnCompleted(Hostrun::UrlRequest& request, const OnGetCloudTextSuccess& success,
                           const OnGetCloudError& error) {
    try {
        if (request.responseCode() == 0) {
            // The client's rejection: no answer to report.
            Log::e("CloudMgr   :{0}", request.error());
            return;
        }
        if (request.responseCode() == 200 && request.error().empty()) {
            if (success) success(std::string(request.text()));
            return;
        }
        // A 200 that carries an error text also ends here, as "200 >>> " and that text.
        std::string text = std::to_string(request.responseCode()) + " >>> " + request.error();
        Log::e(text);
        if (error) error(text);
    } catch (const std::exception& e) {
        Log::e("CloudMgr   :{0}", e.what());
        // The exception may have come from `error` itself, which then runs a second time with "".
        // This inner try keeps a second throw from leaving the completion handler.
        try {
            if (error) error("");
        } catch (const std::exception& again) {
            Log::e("CloudMgr   :{0}", again.what());
        }
    }
}

void CloudMgr::OnFrame() {
    // Erasing waits for a frame because OnCompleted still runs inside the request's own callback,
    // where destroying it would pull the object from under the call.
    std::erase_if(m_Requests, [](const std::unique_ptr<Hostrun::UrlRequest>& r) { return r->isDone(); });
}

size_t CloudMgr::pendingCount() const {
    return static_cast<size_t>(std::count_if(m_Requests.begin(), m_Requests.end(),
                                             [](const auto& r) { return !r->isDone(); }));
}

}  // namespace Ostra
