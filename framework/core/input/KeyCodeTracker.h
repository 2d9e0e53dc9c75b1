#pragma once
// The device back key (the engine's escape key): after every frame in which
// it went down, BackKeyDown goes out on the global bus with one reused
// KeyCodeEventInfo; a listener that handles the press marks it. When nobody
// did, the default action runs, unless this press follows an unmarked one
// within two seconds: that second press only ends the pair.
//
// A plain object; its owner calls LateUpdate once after every frame. Main
// thread only.
#include <optional>

#include "platform/scene/Object.h"
#include "framework/core/events/Run.h"

namespace Ostra {

// The argument of BackKeyDown: Boxed(&info), read with AsObject<KeyCodeEventInfo>().
class KeyCodeEventInfo : public Hostrun::Object {
  public:
    void Process() { m_IsProcess = true; }
    bool IsProcess() const { return m_IsProcess; }
    void Reset() { m_IsProcess = false; }

  private:
    bool m_IsProcess = false;
};

class KeyCodeTracker {
  public:
    // An unmarked press, timed on the engine's real clock.
    class PressKeyRecord {
      public:
        PressKeyRecord();
        // Within two seconds of the press.
        bool canActionTime() const;

      private:
        double m_PressTime;
    };

    // Replaces the default action.
    void SetDefaultProcessListener(Run<> listener) {
        m_DefaultProcessListener = std::move(listener);
    }
    // Handles one press.
    void ProcessKeyDown();
    // The after-frame check.
    void LateUpdate();

    bool hasPendingPress() const { return m_CurPressKeyRecord.has_value(); }
    const KeyCodeEventInfo& backKeyDownInfo() const { return m_BackKeyDownInfo; }

  private:
    KeyCodeEventInfo m_BackKeyDownInfo;
    Run<> m_DefaultProcessListener;
    std::optional<PressKeyRecord> m_CurPressKeyRecord;
};

}  // namespace Ostra
