/*
 * Passes a request for a text file on to the installed fetch, or logs an error and returns false
 * without calling either callback.
 */
#include "framework/data/i18n/CloudTexts.h"

#include "framework/core/log/Log.h"

namespace Ostra {

bool CloudTexts::GetCloudTextRes(const std::string& fileName, OnText onSuccess, OnText onError) {
    if (!s_Fetch) {
        Log::e("No cloud text store installed for {0}", fileName);
        return false;
    }
    s_Fetch(fileName, std::move(onSuccess), std::move(onError));
    return true;
}

}  // namespace Ostra
