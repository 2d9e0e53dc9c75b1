#include "framework/data/resources/BaseRes.h"

namespace Ostra {

void BaseRes::OnReleaseRes() {
    // Assets are never scene objects here, so every held asset is unloaded.
    if (Hostrun::Asset* held = asset()) Hostrun::Assets::Destroy(held);
    asset(nullptr);
}

}  // namespace Ostra
