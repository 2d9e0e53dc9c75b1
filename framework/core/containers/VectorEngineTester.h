#pragma once
// A behaviour a developer attaches to watch the vector ranking: it ranks
// fifteen named points of three coordinates, X1 to X5 (1 to 5 on x), Y1 to Y5
// (on y) and X1Y1 to X5Y5 (on both), against its target, and logs
// "Result:" with the name of each of the three nearest. It ranks once each
// time its debug switch is set (in the template, or by hand), and clears the
// switch. The game never attaches it.
#include <memory>
#include <string>

#include "framework/core/containers/VectorEngine.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"

namespace Ostra {

class VectorDataTester : public VectorData {
public:
    VectorDataTester(std::string name, float x, float y, float z);
    const std::string& name() const { return m_Name; }

private:
    std::string m_Name;
};

class VectorEngineTester : public Hostrun::Behaviour {
public:
    VectorEngineTester();

    // Rank at the next frame; from the template field "m_Debug".
    bool m_Debug = false;
    // From the template field "m_TargetValue".
    Hostrun::Vec3 m_TargetValue;

    void Read(const nlohmann::json& fields) override;

protected:
    void OnFrame() override;

private:
    VectorEngine m_Engine;
};

}  // namespace Ostra
