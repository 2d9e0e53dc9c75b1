/*
 * Gives the SDK start-up a callback that initialises the social manager when it runs.
 */
#include "services/platform/social/SocialLibrary.h"

#include "services/analytics/sdk/SDKStartServices.h"
#include "services/platform/social/SocialMgr.h"

namespace Ostra {

void SocialLibrary::Start() {
    SDKStartServices::InstallSocial([] { SocialMgr::S().Init(); });
}

}  // namespace Ostra
