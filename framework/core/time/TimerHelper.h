#pragma once
// Collects timer ids so that they can be cancelled together.
#include <cstdint>
#include <vector>

namespace Ostra {

class TimerHelper {
  public:
    // Refused with an error while the helper is not usable.
    void Add(int32_t id);
    // Cancels every collected id, the last added first, and forgets them.
    void Clear();

    bool isUseAble() const { return m_IsUseAble; }
    void isUseAble(bool value) { m_IsUseAble = value; }
    const std::vector<int32_t>& ids() const { return m_TimeItemList; }

  private:
    std::vector<int32_t> m_TimeItemList;
    bool m_IsUseAble = true;
};

}  // namespace Ostra
