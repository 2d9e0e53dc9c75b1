#pragma once
// The framework's commands on buttons and on the player's input:
//   ButtonCommand:#<finder>       ends its step when the node's button is
//                                 clicked
//   ButtonHackCommand:#<finder>   makes every panel non-interactive and plays
//                                 the player's press and release on the node
//                                 itself: a press and a release inside the node
//                                 end the step, then click the node
//   EventPauseCommand             makes every panel non-interactive while it
//                                 runs; never ends its step
// GuideInput holds the forwarding that the game's input commands share.
// Main thread only.
#include <vector>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/Signal.h"

namespace Hostrun {
class Button;
}

namespace Ostra {

class AppLoopMgr;

// The primary pointer of the frame and events sent to one node by hand.
class GuideInput {
public:
    GuideInput() = delete;

    // The primary pointer (button 0, or the first finger) went down or up in
    // this frame; its position in screen pixels.
    static bool PointerDown();
    static bool PointerUp();
    static Hostrun::Vec2 PointerPosition();

    // Whether the pointer lies over the node or something below it, raycast
    // through the raycaster on the node or its nearest ancestor, also while
    // that raycaster is switched off. `results` is scratch storage, empty on
    // return.
    static bool CheckIsTouchInTarget(Hostrun::Scenit* node, std::vector<Hostrun::RaycastResult>& results);
    // `hit` is the node itself or lies below it.
    static bool IsHitWhiteObject(const Hostrun::Scenit* hit, const Hostrun::Scenit* node);

    // Sends an event of H to the handlers on the node's own scenit, with a
    // fresh pointer record (no position, no button); false when none took it.
    template <class H>
    static bool Forward(Hostrun::Scenit* node, void (H::*method)(Hostrun::PointerEventData&)) {
        Hostrun::PointerEventData data;
        return Hostrun::PointerEvents::Execute<H>(node, [&](H& handler) { (handler.*method)(data); });
    }
};

// A command with a per-frame update on the application loop while it wants
// one; the update goes with the command.
class LoopGuideCommand : public AbstractGuideCommand {
public:
    ~LoopGuideCommand() override;

protected:
    virtual void OnUpdate() {}
    void AddUpdate();
    void RemoveUpdate();

private:
    void Tick();

    Hostrun::Handle<AppLoopMgr> m_Loop;
    bool m_UpdateAdded = false;
};

class ButtonCommand : public AbstractGuideCommand {
public:
    ~ButtonCommand() override;
    void SetParam(const ParamArray* pv) override;

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    void OnClickTargetButton();
    void Forget();

    std::shared_ptr<IUINodeFinder> m_Finder;
    Hostrun::Handle<Hostrun::Button> m_TargetButton;
    Hostrun::ListenerToken m_Token = 0;
};

class ButtonHackCommand : public LoopGuideCommand {
public:
    void SetParam(const ParamArray* pv) override;
    Hostrun::Scenit* targetButton() const { return m_TargetButton.get(); }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;
    void OnUpdate() override;

private:
    std::shared_ptr<IUINodeFinder> m_Finder;
    Hostrun::Handle<Hostrun::Scenit> m_TargetButton;
    bool m_HasDown = false;
    // One hit list for every instance: hit tests never nest.
    static inline std::vector<Hostrun::RaycastResult> m_Result;
};

class EventPauseCommand : public AbstractGuideCommand {
protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;
};

}  // namespace Ostra
