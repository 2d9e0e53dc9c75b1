#pragma once
// Throttles refreshes to one per interval of real time.
#include <limits>

namespace Ostra {

class DataRefreshTimeRecorder {
public:
    explicit DataRefreshTimeRecorder(float minRefreshOffset) : m_MinRefreshOffset(minRefreshOffset) {}

    // True when more than the interval has passed since the last refresh; so
    // at once after construction and after Reset. Needs a world (its clock).
    bool needRefresh() const;
    void RecordRefreshTime();
    void Reset() { m_LastRefreshTime = std::numeric_limits<float>::lowest(); }

private:
    float m_MinRefreshOffset;
    float m_LastRefreshTime = std::numeric_limits<float>::lowest();
};

}  // namespace Ostra
