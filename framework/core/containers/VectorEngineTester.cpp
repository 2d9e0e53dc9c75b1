/*
 * The constructor fills the engine once, and OnFrame only reads it against the two public fields,
 * which Read or other code may set between frames.
 */
#include "framework/core/containers/VectorEngineTester.h"

#include <utility>

#include "framework/core/log/Log.h"
#include "platform/scene/Fields.h"

namespace Ostra {

VectorDataTester::VectorDataTester(std::string name, float x, float y, float z)
    : VectorData(3), m_Name(std::move(name)) {
    (*this)[0] = x;
    (*this)[1] = y;
    (*this)[2] = z;
}

VectorEngineTester::VectorEngineTester() : m_Engine(3) {
    // For i = 2 this adds (2,0,0), (0,2,0) and (2,2,0). As z is 0 throughout, the target's z adds
    // the same amount to each distance.
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        const auto v = static_cast<float>(i);
        m_Engine.AddSourceData(std::make_shared<VectorDataTester>("X" + n, v, 0.0f, 0.0f));
        m_Engine.AddSourceData(std::make_shared<VectorDataTester>("Y" + n, 0.0f, v, 0.0f));
        m_Engine.AddSourceData(std::make_shared<VectorDataTester>("X" + n + "Y" + n, v, v, 0.0f));
    }
}

void VectorEngineTester::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "m_Debug", m_Debug);
    Hostrun::Fields::Read(fields, "m_TargetValue", m_TargetValue);
}

void VectorEngineTester::OnFrame() {
    if (!m_Debug) return;
    m_Debug = false;
    m_Engine.SortData(VectorDataTester("Target", m_TargetValue.x, m_TargetValue.y, m_TargetValue.z));
    // SortData has to run first, since GetData(i) answers by rank. The cast holds because the
    // constructor adds only VectorDataTester objects.
    for (int32_t i = 0; i < 3; ++i)
        if (const auto nearest = m_Engine.GetData(i))
            Log::i("Result:{0}", static_cast<const VectorDataTester&>(*nearest).name());
}

}  // namespace Ostra
