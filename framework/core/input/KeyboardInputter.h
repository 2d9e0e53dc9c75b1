#pragma once
// Desktop keys: monitors that call begin when their key is first seen held,
// processing on every later check while it stays held, and end on the first
// check after it is released. A plain object; its owner calls LateUpdate once
// after every frame. Main thread only.
#include <vector>

#include "platform/device/Input.h"
#include "framework/core/events/Run.h"

namespace Ostra {

class IInputter {
  public:
    virtual ~IInputter() = default;
    virtual bool isEnabled() const = 0;
    virtual void isEnabled(bool value) = 0;
    virtual void RegisterKeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end,
                                        Run<> processing) = 0;
    virtual void Release() = 0;
    virtual void LateUpdate() = 0;
};

class KeyboardInputter : public IInputter {
  public:
    class KeyCodeMonitor {
      public:
        KeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end, Run<> processing)
            : m_KeyCode(keyCode),
              m_BeginDelegate(std::move(begin)),
              m_EndDelegate(std::move(end)),
              m_PrecessingDelegate(std::move(processing)) {}
        // The callback this check calls, possibly empty.
        Run<> Check(const Hostrun::InputState& input);

      private:
        Hostrun::KeyCode m_KeyCode;
        Run<> m_BeginDelegate;
        Run<> m_EndDelegate;
        Run<> m_PrecessingDelegate;
        bool m_IsPrecessing = false;
    };

    bool isEnabled() const override { return m_IsEnable; }
    void isEnabled(bool value) override { m_IsEnable = value; }
    // Several monitors may watch one key; any callback may be empty.
    void RegisterKeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end,
                                Run<> processing) override;
    void AddKeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end, Run<> processing);
    // Forgets every monitor.
    void Release() override { m_MonitorList.clear(); }
    // Checks the monitors, the last registered first.
    void LateUpdate() override;

  private:
    std::vector<KeyCodeMonitor> m_MonitorList;
    bool m_IsEnable = true;
};

}  // namespace Ostra
