#pragma once
// Codes shared by every resource: load states and kinds.
#include <cstdint>

namespace Ostra {

struct eResState {
    // Not loaded; the only state a load may start from.
    static constexpr int16_t kWaiting = 0;
    static constexpr int16_t kLoading = 1;
    static constexpr int16_t kReady = 2;
    // Declared for completeness; nothing sets it.
    static constexpr int16_t kDisposing = 4;

    static bool isReady(int16_t state) { return state == kReady; }
};

// Kind codes of ResFactory::Create(name, type) and of the asset table's records.
struct eResType {
    static constexpr int16_t kAssetBundle = 0;
    static constexpr int16_t kABAsset = 1;
    static constexpr int16_t kABScene = 2;
    static constexpr int16_t kInternal = 3;
    static constexpr int16_t kNetImageRes = 4;
    static constexpr int16_t kHotUpdateRes = 5;
};

}  // namespace Ostra
