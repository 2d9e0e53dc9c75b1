/*
 * Scores the stored vectors against a target, sorts the list by score and hands out entries by
 * position. Query sorts and takes entry 0, while GetData reads whatever order the list has, so
 * SortData must run again after vectors are added or weights change. Scores live in the vectors
 * themselves, which are shared with the caller, so each sort overwrites those of the one before.
 */
#include "framework/core/containers/VectorEngine.h"

#include <algorithm>

namespace Ostra {

// A negative dimension gives an empty buffer, since casting it straight to size_t would ask for a
// huge one. vectorDimension() still reports the negative number, so loops up to it do not run.
VectorData::VectorData(int32_t dimension)
    : m_VectorRawData(static_cast<size_t>(std::max(dimension, 0)), 0.f), m_VectorDimension(dimension) {}

VectorEngine::VectorEngine(int32_t dimension, std::optional<std::vector<float>> weight) : m_Dimension(dimension) {
    SetDiamensionWeight(std::move(weight));
}

void VectorEngine::SetDiamensionWeight(std::optional<std::vector<float>> weight) {
    // A given list is taken whole, whatever its length; m_Dimension only sizes the default list of
    // ones.
    if (weight)
        m_DiamensionWeight = std::move(*weight);
    else
        m_DiamensionWeight.assign(static_cast<size_t>(std::max(m_Dimension, 0)), 1.f);
}

void VectorEngine::AddSourceData(std::shared_ptr<VectorData> data) {
    if (data) m_SourceDataList.push_back(std::move(data));
}

void VectorEngine::AddSourceData(std::span<const std::shared_ptr<VectorData>> dataArray) {
    for (const auto& data : dataArray) AddSourceData(data);
}

std::shared_ptr<VectorData> VectorEngine::Query(const VectorData& target) {
    SortData(target);
    return GetData(0);
}

void VectorEngine::SortData(const VectorData& target) {
    // All scores must be stored before the sort, because VectorDataComparer only reads them.
    for (auto it = m_SourceDataList.rbegin(); it != m_SourceDataList.rend(); ++it)
        (*it)->vectorScore(SqrMagnitude(target, **it));
    std::sort(m_SourceDataList.begin(), m_SourceDataList.end(),
              [](const auto& a, const auto& b) { return VectorDataComparer(*a, *b) < 0; });
}

std::shared_ptr<VectorData> VectorEngine::GetData(int32_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    return m_SourceDataList[static_cast<size_t>(index)];
}

int32_t VectorEngine::VectorDataComparer(const VectorData& a, const VectorData& b) {
    if (a.vectorScore() > b.vectorScore()) return 1;
    if (a.vectorScore() < b.vectorScore()) return -1;
    return 0;
}

float VectorEngine::WeightedSquare(const VectorData& target, const VectorData& source, int32_t i) const {
    const float d = target[i] - source[i];
    return d * d * m_DiamensionWeight.at(static_cast<size_t>(i));
}

float VectorEngine::SqrMagnitude(const VectorData& target, const VectorData& source) const {
    float sum = 0;
    // No square root is taken, as it would not change the ranking. With target {1, 2}, source {3,
    // 5} and weights {1, 0.5} the sum is 4 + 9 * 0.5 = 8.5.
    for (int32_t i = 0; i < target.vectorDimension(); ++i) sum += WeightedSquare(target, source, i);
    return sum;
}

float VectorEngine::SqrMagnitude2(const VectorData& target, const VectorData& source) const {
    float sum = 0;
    for (int32_t i = 0; i < target.vectorDimension(); ++i) {
        const float r = target[i] / source[i];
        // Skips the squared difference too, not just the ratio term. For target 9, source 10 and
        // weight 1 the ratio 0.9 passes and adds about 90 + 1 = 91.
        if (r < 0.8f) continue;
        float term;
        if (r < 1.f)
            term = r * 100.f;
        else if (r < 1.2f)
            term = (r - 1.f) * 1000.f + 100.f;
        else
            term = (r - 1.5f) * -50.f + 200.f;
        sum += term + WeightedSquare(target, source, i);
    }
    return sum;
}

float VectorEngine::CalculateSingleAxis(float target, float source) {
    const float r = target / source;
    // The tests run in rising order, so each one relies on the earlier ones having failed. Target
    // 11 against source 10 gives a ratio of 1.1 and a score of about 200.
    if (r < 0.8f) return 0.f;
    if (r < 1.f) return r * 100.f;
    if (r < 1.2f) return (r - 1.f) * 1000.f + 100.f;
    if (r < 2.f) return (r - 1.2f) * -1000.f + 300.f;
    return 100.f;
}

}  // namespace Ostra
