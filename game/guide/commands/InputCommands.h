#pragma once
// The game's commands on the player's input, each blocking every panel while
// it runs and playing the player's input on the node itself (the framework's
// ButtonHackCommand and its GuideInput):
//   MyButtonHackCommand:#<finder>        ButtonHackCommand under the game's
//                                        name: a press and a release inside
//                                        the node end the step, then click it
//   MyButtonClickHackCommand:#<finder>   a release inside the node, wherever
//                                        the press was, ends the step, then
//                                        clicks the node (no press is sent)
//   ButtonDragCommand:#<finder>          any press, hold and release become a
//                                        drag of the node: begin-drag and a
//                                        drag at the press, a drag every frame
//                                        held, a drag and end-drag at the
//                                        release; it never ends its step
//   ScreenTouchCommand                   any touch that starts anywhere on the
//                                        screen after the step started ends it
// A node destroyed meanwhile stops the forwarding; the panels stay blocked
// until the step ends. Main thread only.
#include <vector>

#include "framework/guide/commands/ButtonCommands.h"

namespace Tambro::Game {

class MyButtonHackCommand : public Ostra::ButtonHackCommand {};

class MyButtonClickHackCommand : public Ostra::ButtonHackCommand {
protected:
    void OnUpdate() override;

private:
    static inline std::vector<Hostrun::RaycastResult> m_Result;
};

class ButtonDragCommand : public Ostra::ButtonHackCommand {
public:
    bool hasDown() const { return m_HasDown; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool m_HasDown = false;
};

class ScreenTouchCommand : public Ostra::LoopGuideCommand {
protected:
    void OnStart() override { AddUpdate(); }
    void OnFinish(bool /*forceClean*/) override { RemoveUpdate(); }
    void OnUpdate() override;
};

}  // namespace Tambro::Game
