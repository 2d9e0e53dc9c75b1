#pragma once
// Text files from the cloud text store. The store is a platform service, a
// layer above the framework, so the framework only declares the fetch and the
// store installs itself here (CloudMgr::InstallAsTextSource).
#include <string>

#include "framework/core/events/Run.h"

namespace Ostra {

class CloudTexts {
public:
    CloudTexts() = delete;

    using OnText = Run<const std::string&>;
    using Fetch = Hostrun::Delegate<void(const std::string& fileName, OnText onSuccess, OnText onError)>;

    // Whether the language tables are also fetched from the store; the
    // application configuration sets it from its cloud-language switch.
    static inline bool isCloudLanguage = false;

    // Empty uninstalls.
    static void Install(Fetch fetch) { s_Fetch = std::move(fetch); }
    static bool installed() { return static_cast<bool>(s_Fetch); }
    // Asks the store for a file of the running application; the callbacks
    // come later, on the main thread. False, with an error, when no store is
    // installed.
    static bool GetCloudTextRes(const std::string& fileName, OnText onSuccess, OnText onError);

private:
    static inline Fetch s_Fetch;
};

}  // namespace Ostra
