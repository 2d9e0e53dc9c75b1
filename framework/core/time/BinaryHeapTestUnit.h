#pragma once
// A behaviour a developer attaches to watch the binary heap work: when it
// starts it inserts wrapped integers, pops them, re-sorts the heap the other
// way, removes some and finds the others again at the slots the heap gave
// them, writing a "##" line after each step and an error for anything out of
// order. The game never attaches it.
#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace Ostra {

class BinaryHeapTestUnit : public Hostrun::Behaviour {
public:
    static constexpr int32_t kDefaultCount = 1000;

    // How many integers go in; from the template field "m_Count".
    int32_t m_Count = kDefaultCount;

    // The whole run; the number of faults found (0 for a sound heap).
    int32_t RunOnce() const { return Run(m_Count); }
    // The same run of `count` integers without a scene (the console harness).
    static int32_t Run(int32_t count);

    void Read(const nlohmann::json& fields) override;

protected:
    void OnFirstRun() override { RunOnce(); }
};

}  // namespace Ostra
