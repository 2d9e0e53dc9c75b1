#pragma once
// The framework's commands that open a panel or play a sound:
//   OpenPanelCommand:<enum type>,<member>     opens that UI id in the Auto
//                                             range, then ends its step at once
//   OpenTopPanelCommand:<enum type>,<member>  the same in the Top range
//   PlayAudioCommand:<sound>[,<finish flag>]  plays the sound once; with the
//                                             flag its end ends the step; an
//                                             interrupted step stops it
// An enumeration that does not resolve is logged; the open commands then open
// nothing and still end their step. Main thread only.
#include <cstdint>
#include <string>

#include "framework/guide/engine/AbstractGuideCommand.h"

namespace Ostra {

class OpenPanelCommand : public AbstractGuideCommand {
public:
    void SetParam(const ParamArray* pv) override;
    int32_t uiID() const { return m_UIID; }

protected:
    void OnStart() override;
    virtual void Open(int32_t uiID);

    std::string m_TypeName;
    std::string m_EnumName;
    int32_t m_UIID = -1;
};

class OpenTopPanelCommand : public OpenPanelCommand {
protected:
    void Open(int32_t uiID) override;
};

class PlayAudioCommand : public AbstractGuideCommand {
public:
    void SetParam(const ParamArray* pv) override;
    int32_t audioID() const { return m_AudioID; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void OnAoundPlayFinish();

    std::string m_AudioName;
    bool m_FinishStep = false;
    int32_t m_AudioID = 0;
};

}  // namespace Ostra
