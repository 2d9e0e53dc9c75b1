/*
 * Turns the text parameters of a guide command into an opened panel or a playing sound. SetParam
 * stores the values once and OnStart acts on them, so a step that starts again repeats the action
 * with the same values. The two panel commands share one OnStart and differ only in the virtual
 * Open, while the sound command holds the id of its sound until the end callback or OnFinish
 * resets it.
 */
#include "framework/guide/commands/PanelCommands.h"

#include "framework/ui/audio/AudioMgr.h"
#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/core/parse/Helper.h"
#include "framework/guide/params/GuideEnums.h"

namespace Ostra {

void OpenPanelCommand::SetParam(const ParamArray* pv) {
    if (!pv || pv->size() < 2) return;
    const std::string* type = ParamText(pv, 0);
    const std::string* member = ParamText(pv, 1);
    m_TypeName = type ? *type : std::string();
    m_EnumName = member ? *member : std::string();
    if (std::optional<int32_t> id = GuideEnums::Resolve(m_TypeName, m_EnumName)) m_UIID = *id;
}

void OpenPanelCommand::OnStart() {
    if (m_UIID >= 0) Open(m_UIID);
    FinishStep();
}

void OpenPanelCommand::Open(int32_t uiID) {
    if (UIMgr* mgr = UIMgr::S()) mgr->OpenPanel(uiID);
}

void OpenTopPanelCommand::Open(int32_t uiID) {
    if (UIMgr* mgr = UIMgr::S()) mgr->OpenTopPanel(uiID);
}

void PlayAudioCommand::SetParam(const ParamArray* pv) {
    if (NoParams(pv)) {
        Log::w("PlayAudioCommand Init With Invalid Param.");
        return;
    }
    if (const std::string* name = ParamText(pv, 0)) m_AudioName = *name;
    if (const std::string* flag = ParamText(pv, 1)) m_FinishStep = Helper::String2Bool(*flag);
}

void PlayAudioCommand::OnStart() {
    AudioMgr* audio = AudioMgr::S();
    // The unit may outlive this command: its callback is a no-op then.
    const AudioMgr::Listener done(Hostrun::Guarded(this, [](PlayAudioCommand& c, int) { c.OnAoundPlayFinish(); }));
    m_AudioID = audio ? audio->PlaySound(m_AudioName, false, done, -1) : -1;
}

void PlayAudioCommand::OnAoundPlayFinish() {
    // Cleared before FinishStep, which can lead straight into OnFinish; that would otherwise stop
    // a sound that has already ended.
    m_AudioID = -1;
    if (m_FinishStep) FinishStep();
}

void PlayAudioCommand::OnFinish(bool /*forceClean*/) {
    // Both the initial 0 and the -1 set elsewhere mean that there is nothing to stop.
    if (m_AudioID > 0)
        if (AudioMgr* audio = AudioMgr::S()) audio->Stop(m_AudioID);
    m_AudioID = -1;
}

}  // namespace Ostra
