#include "time/BinaryHeap.h"

#include <algorithm>
#include <stdexcept>

#include "text/Text.h"

namespace Ostra::BinaryHeapDetail {

void ThrowNullElement() {
    throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
}

int32_t GrownLength(int32_t length) {
    // Single precision, halves to even: 10, 16, 26, 42, ...
    float grown = Hostrun::Text::RoundHalfEven(static_cast<float>(length) * m_GrowthFactor);
    int64_t next = std::max<int64_t>(int64_t{length} + 4, static_cast<int64_t>(grown));
    CheckLength(next);
    return static_cast<int32_t>(next);
}

void CheckLength(int64_t length) {
    if (length > 1073741824)
        throw std::length_error(
            "Binary Heap Size really large (2^18). A heap size this large is probably the cause of "
            "pathfinding "
            "running in an infinite loop. \nRemove this check (in BinaryHeap) if you are sure that "
            "it is not "
            "caused by a bug");
}

}  // namespace Ostra::BinaryHeapDetail
