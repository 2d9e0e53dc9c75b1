#pragma once
// One start-up step: begun, executed once per frame until it reports itself
// finished, then ended. Progress runs 0..1 within the step.
#include <string>

namespace Ostra {

class ExecuteNode {
  public:
    virtual ~ExecuteNode() = default;

    virtual float progress() const { return m_Progress; }
    virtual void progress(float value) { m_Progress = value; }
    virtual const std::string& tips() const { return m_Tips; }
    virtual void tips(std::string value) { m_Tips = std::move(value); }
    virtual void OnBegin() {}
    virtual void OnExecute() {}
    virtual void OnEnd() {}

    bool isFinish() const { return m_IsFinish; }
    void isFinish(bool value) { m_IsFinish = value; }

  protected:
    std::string m_Tips = "Default";
    float m_Progress = 0;
    bool m_IsFinish = false;
};

}  // namespace Ostra
