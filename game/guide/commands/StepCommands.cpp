/*
 * Most commands here follow one pattern: SetParam keeps the parsed values, OnStart hooks onto a
 * timer, the frame loop or the event bus, and the callback ends the step through FinishStep.
 * OnFinish takes the hook away, and the commands that hold a timer or listeners do so in their
 * destructor too. Those undo paths can therefore run twice, and an id or a flag turns the second
 * run into a no-op. The scroll command hooks nothing and only starts a glide.
 */
#include "game/guide/commands/StepCommands.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/parse/Helper.h"
#include "framework/core/time/Timer.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/tween/GlissaExtend.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "platform/scene/Scenit.h"
#include "platform/text/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/ScrollView.h"

namespace Tambro::Game {

namespace {

// The text of a parameter that must be one; none, logged, when it is not.
const std::string* TextParam(const Ostra::ParamArray* pv, size_t index, const char* className) {
    const std::string* text = Ostra::ParamText(pv, index);
    // The index counts from 0 but the message counts from 1, so index 0 is logged as parameter 1.
    if (!text) Ostra::Log::e(std::string(className) + ": parameter " + std::to_string(index + 1) + " is no text");
    return text;
}

// Registering and unregistering both walk this table, so an event added here is also released. It
// needs a case in OnGameEvent as well, or the default branch ignores it.
constexpr EventID kBoosterEvents[] = {EventID::OnSuggestedBooster, EventID::OnClickBoosterSuccess,
                                      EventID::OnLevelEnd, EventID::OnClearSuccess, EventID::OnGuideLevelEnd};

void CloseSimpleHand() {
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanelAsUIID(UIID::SimpleGuideHandPanel);
}

}  // namespace

// WaitCommand ------------------------------------------------------------------------

WaitCommand::~WaitCommand() { CancelTimer(); }

void WaitCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("WaitCommand Init With Invalid Param.");
        return;
    }
    const std::string* text = TextParam(pv, 0, "WaitCommand");
    if (!text) return;
    // Parsed into a local so that a bad text leaves m_WaitTime empty instead of 0. OnStart starts
    // no timer for an empty value, whereas 0 would count as a real wait.
    float seconds = 0;
    if (Hostrun::Text::TryParseFloat(*text, seconds))
        m_WaitTime = seconds;
    else
        Ostra::Log::e("WaitCommand Invalid Wait Time:" + *text);
}

void WaitCommand::OnStart() {
    // A restart drops a wait that is still pending, so the old timer cannot end the new run early.
    CancelTimer();
    Ostra::Timer* timer = Ostra::Timer::S();
    if (!m_WaitTime || !timer) return;
    // The timer that issued the id is remembered, so that CancelTimer gives the id back to that
    // same timer.
    m_TimerHost = timer;
    m_Timer = timer->Post2Really(Ostra::Run<int>(Hostrun::Guarded(this,
                                                                  [](WaitCommand& c, int) {
                                                                      // The id is cleared before the step ends, so a
                                                                      // CancelTimer reached from FinishStep does not try
                                                                      // to cancel a timer that has already fired.
                                                                      c.m_Timer = -1;
                                                                      c.FinishStep();
                                                                  })),
                                 *m_WaitTime);
}

void WaitCommand::OnFinish(bool /*forceClean*/) { CancelTimer(); }

void WaitCommand::CancelTimer() {
    // Only ids above 0 count as pending; -1 stands for none. The handle is checked because the
    // timer may be gone before this command is.
    if (m_Timer > 0)
        if (Ostra::Timer* timer = m_TimerHost.get()) timer->Cancel(m_Timer);
    m_Timer = -1;
}

// FinishStepCommand ------------------------------------------------------------------

void FinishStepCommand::SetParam(const Ostra::ParamArray* pv) { m_Finder = Ostra::ParamAs<Ostra::IUINodeFinder>(pv, 0); }

void FinishStepCommand::OnStart() {
    Hostrun::Scenit* node = m_Finder ? m_Finder->FindNode(false) : nullptr;
    // The finder is asked once per start. Later frames only test this handle, so a node created
    // afterwards is not picked up.
    m_TargetNode = node;
    if (node)
        AddUpdate();
    else
        m_Finish = true;
}

void FinishStepCommand::OnUpdate() {
    const Hostrun::Scenit* node = m_TargetNode.get();
    if (m_Finish || !node || !node->activeSelf()) return;
    // Set before FinishStep, so an update that still arrives cannot end the step a second time.
    m_Finish = true;
    FinishStep();
}

void FinishStepCommand::OnFinish(bool /*forceClean*/) { RemoveUpdate(); }

// GuideBoosterCommand ----------------------------------------------------------------

GuideBoosterCommand::~GuideBoosterCommand() { StopListening(); }

void GuideBoosterCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("GuideBoosterCommand Init With Invalid Param.");
        return;
    }
    const std::string* flag = TextParam(pv, 0, "GuideBoosterCommand");
    if (!flag) return;
    m_NeedClose = Ostra::Helper::String2Bool(*flag);
    // The offset is optional and is split at "|" because commas already separate the parameters:
    // "10|-20|0" gives x 10, y -20, z 0.
    if (pv->size() > 1)
        if (const std::string* offset = TextParam(pv, 1, "GuideBoosterCommand"))
            m_Offset = Ostra::Helper::String2Vector3(*offset, '|');
}

void GuideBoosterCommand::OnStart() {
    // A second start while listening neither registers the listeners twice nor asks the game
    // again.
    if (m_Listening) return;
    m_Listening = true;
    // The suggestion's listener is in place before the ask, so an answer
    // that comes at once is heard.
    Ostra::EventSystem& bus = Ostra::EventSystem::S();
    const auto listener = Ostra::OnEvent::Bind<&GuideBoosterCommand::OnGameEvent>(this);
    bus.Register(EventID::OnSuggestedBooster, listener);
    bus.Send(EventID::DoGuideBooster);
    // The events that can end the step are joined only after the ask, so nothing raised during it
    // can finish the step while this method is still running.
    for (EventID key : kBoosterEvents)
        if (key != EventID::OnSuggestedBooster) bus.Register(key, listener);
}

void GuideBoosterCommand::StopListening() {
    if (!m_Listening) return;
    m_Listening = false;
    for (EventID key : kBoosterEvents)
        Ostra::EventSystem::S().UnRegister(key, Ostra::OnEvent::Bind<&GuideBoosterCommand::OnGameEvent>(this));
}

// One listener serves all the events and branches on the key. A suggestion only places the hand
// and leaves the step running, so a later suggestion can open the panel again with a new position.
// One without arguments is dropped silently, one whose first argument is no position is logged.
void GuideBoosterCommand::OnGameEvent(int32_t key, std::span<const Hostrun::Boxed> args) {
    switch (static_cast<EventID>(key)) {
        case EventID::OnSuggestedBooster: {
            if (args.empty()) return;
            const auto* at = args[0].TryGet<Hostrun::Vec3>();
            if (!at) {
                Ostra::Log::w("GuideBoosterCommand: the suggested booster carries no position");
                return;
            }
            if (Ostra::UIMgr* ui = Ostra::UIMgr::S())
                ui->OpenPanel(UIID::SimpleGuideHandPanel,
                              {Hostrun::Boxed(true), Hostrun::Boxed::Of(*at), Hostrun::Boxed::Of(m_Offset)});
            return;
        }
        case EventID::OnClickBoosterSuccess: FinishStep(); return;
        case EventID::OnLevelEnd:
        case EventID::OnGuideLevelEnd:
            // Closed here explicitly because OnFinish leaves the hand open when the close flag is
            // false and the finish is not forced.
            CloseSimpleHand();
            FinishStep();
            return;
        case EventID::OnClearSuccess:
            if (!args.empty()) FinishStep();
            return;
        default: return;
    }
}

void GuideBoosterCommand::OnFinish(bool forceClean) {
    if (m_NeedClose || forceClean) CloseSimpleHand();
    StopListening();
}

// ShowGuideLineCommand ---------------------------------------------------------------

ShowGuideLineCommand::~ShowGuideLineCommand() { Listen(false); }

void ShowGuideLineCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("ShowGuideLineCommand Init With Invalid Param.");
        return;
    }
    if (const std::string* key = TextParam(pv, 0, "ShowGuideLineCommand")) {
        m_Params = *key;
        // Kept apart from the text, so that an empty key still counts as given.
        m_HasParam = true;
    }
}

void ShowGuideLineCommand::OnStart() {
    if (!m_HasParam) return;
    // Sent before listening starts, so an AddWord raised while the line is being shown does not
    // end the step.
    Ostra::EventSystem::S().Send(EventID::ShowGuideLine, {Hostrun::Boxed(true), Hostrun::Boxed(m_Params)});
    Listen(true);
}

void ShowGuideLineCommand::OnAddWord(int32_t /*key*/, std::span<const Hostrun::Boxed> args) {
    const std::string* word = args.empty() ? nullptr : args[0].TryGet<std::string>();
    // A word that differs, or an argument that is no text, leaves the step waiting for the next
    // AddWord.
    if (!word || *word != m_Params) return;
    Ostra::EventSystem::S().Send(EventID::ShowGuideLine, {Hostrun::Boxed(false)});
    // Listening stops before the step ends, so nothing FinishStep sets off can come back in here;
    // the later call from OnFinish then changes nothing.
    Listen(false);
    FinishStep();
}

void ShowGuideLineCommand::OnFinish(bool /*forceClean*/) { Listen(false); }

// Start, match, finish and destructor all come through here. A call that asks for the current
// state returns early, which keeps each Register paired with one UnRegister.
void ShowGuideLineCommand::Listen(bool on) {
    if (on == m_Listening) return;
    m_Listening = on;
    const auto listener = Ostra::OnEvent::Bind<&ShowGuideLineCommand::OnAddWord>(this);
    if (on)
        Ostra::EventSystem::S().Register(EventID::AddWord, listener);
    else
        Ostra::EventSystem::S().UnRegister(EventID::AddWord, listener);
}

// ScrollMoveCommand ------------------------------------------------------------------

void ScrollMoveCommand::SetParam(const Ostra::ParamArray* pv) {
    m_Finder = Ostra::ParamAs<Ostra::IUINodeFinder>(pv, 0);
    // Read without TextParam because the position is optional: a missing one keeps m_Val at 0 and
    // logs nothing here.
    if (const std::string* text = Ostra::ParamText(pv, 1))
        if (!Hostrun::Text::TryParseFloat(*text, m_Val)) Ostra::Log::e("ScrollMoveCommand Invalid Position:" + *text);
}

void ScrollMoveCommand::OnStart() {
    Hostrun::Scenit* node = m_Finder ? m_Finder->FindNode(false) : nullptr;
    if (!node || !Hostrun::RectTransform::Of(node)) return;
    if (auto* scroll = node->GetBehaviour<Hostrun::ScrollView>())
        Ostra::GlissaExtend::DoScrollVertical(scroll, m_Val, 0.5f);
}

}  // namespace Tambro::Game
