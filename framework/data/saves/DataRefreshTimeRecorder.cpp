/*
 * Compares real time with the last recorded refresh; needRefresh records nothing, so callers must
 * call RecordRefreshTime themselves after refreshing.
 */
#include "framework/data/saves/DataRefreshTimeRecorder.h"

#include "platform/scene/World.h"

namespace Ostra {

bool DataRefreshTimeRecorder::needRefresh() const {
    return static_cast<float>(Hostrun::Clock::RealTime()) - m_LastRefreshTime > m_MinRefreshOffset;
}

void DataRefreshTimeRecorder::RecordRefreshTime() {
    m_LastRefreshTime = static_cast<float>(Hostrun::Clock::RealTime());
}

}  // namespace Ostra
