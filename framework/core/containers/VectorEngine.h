#pragma once
// Ranks stored feature vectors by their weighted squared distance to a
// target, nearest first. SortData writes every vector's score (through
// AdjustValue, which a subclass may override) and reorders the stored list;
// the order of equal scores is not kept. A source vector shorter than the
// target, or fewer weights than the target has coordinates, throws
// std::out_of_range. Caller's thread, no locks.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Ostra {

class VectorData {
public:
    // Two coordinates, all 0.
    VectorData() : VectorData(2) {}
    explicit VectorData(int32_t dimension);
    virtual ~VectorData() = default;

    virtual int32_t vectorDimension() const { return m_VectorDimension; }
    virtual std::span<const float> vectorRawData() const { return m_VectorRawData; }
    virtual float vectorScore() const { return m_VectorScore; }
    // Stores AdjustValue(value).
    virtual void vectorScore(float value) { m_VectorScore = AdjustValue(value); }
    virtual float AdjustValue(float value) const { return value; }

    // One coordinate; an index outside the vector throws std::out_of_range.
    float operator[](int32_t index) const { return m_VectorRawData.at(static_cast<size_t>(index)); }
    float& operator[](int32_t index) { return m_VectorRawData.at(static_cast<size_t>(index)); }

private:
    std::vector<float> m_VectorRawData;
    float m_VectorScore = 0;
    int32_t m_VectorDimension;
};

class VectorEngine {
public:
    // Without weights every coordinate weighs 1.
    explicit VectorEngine(int32_t dimension, std::optional<std::vector<float>> weight = std::nullopt);

    void SetDiamensionWeight(std::optional<std::vector<float>> weight);
    // Null entries are ignored.
    void AddSourceData(std::shared_ptr<VectorData> data);
    void AddSourceData(std::span<const std::shared_ptr<VectorData>> dataArray);

    // Sorts and gives the nearest vector; null when none is stored.
    std::shared_ptr<VectorData> Query(const VectorData& target);
    void SortData(const VectorData& target);
    // Null when out of range.
    std::shared_ptr<VectorData> GetData(int32_t index) const;
    int32_t count() const { return static_cast<int32_t>(m_SourceDataList.size()); }

    // 1 when a's score is greater, -1 when smaller, 0 when equal.
    static int32_t VectorDataComparer(const VectorData& a, const VectorData& b);
    // Sum over the target's coordinates of (target[i] - source[i])^2 * weight[i].
    float SqrMagnitude(const VectorData& target, const VectorData& source) const;
    // The ratio-based alternative: coordinates whose ratio target / source is
    // below 0.8 add nothing; the others add a ratio term plus their weighted
    // squared difference.
    float SqrMagnitude2(const VectorData& target, const VectorData& source) const;
    // The piecewise score of one ratio target / source.
    static float CalculateSingleAxis(float target, float source);

private:
    float WeightedSquare(const VectorData& target, const VectorData& source, int32_t i) const;

    std::vector<std::shared_ptr<VectorData>> m_SourceDataList;
    int32_t m_Dimension;
    std::vector<float> m_DiamensionWeight;
};

}  // namespace Ostra
