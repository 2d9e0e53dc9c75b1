#pragma once
// "HighlightUIsCommand:#<finder>,#<finder>,...": lifts every node above the
// highlight mask as HighlightUICommand does one (a canvas of its own, sorted
// one above the mask and again every 0.1 s of game time, and a raycaster so it
// takes input) and opens the mask. It never ends its step. A node that cannot
// be found stops the walk: the nodes before it stay lifted until the end and
// the mask does not open. At the end it closes the mask and puts every node
// back: a canvas it added goes, one the node had gets its order back, and
// only the raycasters it added are taken away. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Canvas;
class GraphicRaycaster;
}  // namespace Hostrun

namespace Tambro::Game {

class HighlightUIsCommand : public Ostra::AbstractGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;
    size_t finderCount() const { return m_Finders.size(); }
    size_t liftedCount() const { return m_LstCanvas ? m_LstCanvas->size() : 0; }
    int32_t panelOrder() const { return m_PanelOrder; }

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    struct Lifted {
        Hostrun::Handle<Hostrun::Canvas> canvas;
        // The node's own canvas's order; -1: the command added the canvas.
        int32_t preSortingOrder = -1;
    };
    struct AddedRaycaster {
        Hostrun::Handle<Hostrun::GraphicRaycaster> raycaster;
        bool created = false;
    };

    void OnSortingOrderUpdate(int32_t order);
    void OnTimeReach();
    void Lift();
    void PostLift();

    std::vector<std::shared_ptr<Ostra::IUINodeFinder>> m_Finders;
    // None between a finish and the next start.
    std::unique_ptr<std::vector<Lifted>> m_LstCanvas;
    std::vector<AddedRaycaster> m_LstRayCaster;
    int32_t m_PanelOrder = 0;
};

}  // namespace Tambro::Game
