#pragma once
// The framework's commands that point at a node:
//   GuideHandCommand:#<finder>[,<close flag>[,<x|y|z offset>]]
//       opens the hand panel at the node; ends its step when the hand panel
//       reports a click (which it does only when opened without a node); at
//       the end stops listening for that click and closes the hand panel when
//       the flag is set (the default) or the step was interrupted
//   HighlightUICommand:#<finder>[,<close flag>]
//       lifts the node above the highlight mask (a canvas of its own, sorted
//       one above the mask, and a raycaster so it still takes input) and opens
//       the mask; never ends its step; at the end closes the mask as above
//       and always puts the node's canvas and raycaster back
// A node the finder cannot find at the start leaves the command waiting for
// the end of its step. Main thread only.
#include <cstdint>
#include <memory>
#include <span>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "platform/math/Math.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Canvas;
class GraphicRaycaster;
}  // namespace Hostrun

namespace Ostra {

class GuideHandCommand : public AbstractGuideCommand {
public:
    ~GuideHandCommand() override;
    void SetParam(const ParamArray* pv) override;
    bool needClose() const { return m_NeedClose; }
    Hostrun::Vec3 offset() const { return m_Offset; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    // Listened to from the start until the click comes or the step ends.
    void OnHandClick(int32_t key, std::span<const Hostrun::Boxed> args);

    std::shared_ptr<IUINodeFinder> m_Finder;
    bool m_NeedClose = true;
    Hostrun::Vec3 m_Offset;
};

class HighlightUICommand : public AbstractGuideCommand {
public:
    void SetParam(const ParamArray* pv) override;
    bool needClose() const { return m_NeedClose; }
    int32_t panelOrder() const { return m_PanelOrder; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    // The mask's sorting order: the node goes one above it, and again every
    // 0.1 s of game time while the node is held, since a re-sort of the
    // node's own panel rewrites every canvas inside it.
    void OnSortingOrderUpdate(int32_t order);
    void OnTimeReach();
    void Lift();
    void PostLift();

    std::shared_ptr<IUINodeFinder> m_Finder;
    bool m_NeedClose = true;
    Hostrun::Handle<Hostrun::Canvas> m_Canvas;
    int32_t m_CanvasPreSortingOrder = -1;
    Hostrun::Handle<Hostrun::GraphicRaycaster> m_GraphicRaycaster;
    bool m_IsCreateGraphicRaycaster = false;
    int32_t m_PanelOrder = 0;
};

}  // namespace Ostra
