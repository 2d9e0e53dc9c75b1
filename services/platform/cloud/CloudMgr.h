#pragma once
// Text files from the cloud file server: GET <cloud address>/<bundle id>/<file>
// with a 15-second time-out. The callbacks run on the main thread (requests
// complete at frame start).
//
// The address is AppConfig's cloud address and the application identifier
// the device's, unless SetCloudServer names others.
//
//   CloudMgr::InstallAsTextSource();  // the framework's language tables use it
#include <memory>
#include <string>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/core/events/Run.h"

namespace Hostrun {
class UrlRequest;
}

namespace Ostra {

class CloudMgr : public TMonoSingleton<CloudMgr> {
public:
    using OnGetCloudTextSuccess = Run<const std::string&>;
    using OnGetCloudError = Run<const std::string&>;

    static constexpr double kTimeoutSeconds = 15;
    // Cloud texts are small; anything larger is not one.
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    CloudMgr();
    ~CloudMgr() override;
    // Requests are not copied with a scene.
    CloudMgr(const CloudMgr&) = delete;

    // Deployment settings: the server's base address without a trailing "/"
    // and the application's bundle identifier.
    // By default the application configuration's cloud address and the
    // device's application identifier; non-empty values here win (tests).
    static void SetCloudServer(std::string cloudUrl, std::string bundleIdentifier);
    static std::string cloudUrl();
    static std::string bundleIdentifier();
    // Makes this store the framework's source of cloud texts (CloudTexts).
    static void InstallAsTextSource();

    // Status 200 without an error: `success` gets the body. Another answer:
    // the status, " >>> " and the error text are logged as an error and
    // `error` gets that text. No answer at all (no connection, time-out
    // before a status): logged, and neither callback runs. A callback that
    // throws is logged and `error` gets "".
    void GetCloudTextRes(const std::string& fileName, OnGetCloudTextSuccess success, OnGetCloudError error);

    size_t pendingCount() const;

protected:
    // Lets go of finished requests.
    void OnFrame() override;

private:
    void OnCompleted(Hostrun::UrlRequest& request, const OnGetCloudTextSuccess& success,
                     const OnGetCloudError& error);

    std::vector<std::unique_ptr<Hostrun::UrlRequest>> m_Requests;
};

}  // namespace Ostra
