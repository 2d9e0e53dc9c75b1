#pragma once
// The guide tables' ways to point at a UI node when a trigger or command needs
// it: UINodeFinder looks for a child of an open panel by path, MonoFuncCall
// asks a component on a found node for the node (and, run as a command, just
// calls it). Both search anew at every FindNode.
//
// CommonParam entry: "UINodeFinder:<panel short name>,<child path>", where the
// short name is what follows the last "/" of the panel's registered template
// and the path names children below the panel's root with "/" (empty: the
// root itself).
#include <string>

#include "framework/guide/engine/GuideInterfaces.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

class UINodeFinder : public IUINodeFinder {
public:
    // [panel name, node path]; an empty or missing array warns
    // "UINodeFinder Init With Invalid Param." and sets nothing.
    void SetParam(const ParamArray* pv) override;
    // The search flag is not used.
    Hostrun::Scenit* FindNode(bool search) override;

    // The topmost open panel of that short name, or the child at the path
    // below it, when that is a UI node whose own active flag is set; null
    // otherwise (also for a closed or unregistered panel).
    static Hostrun::Scenit* FindTransformInPanel(const std::string& targetPanelName,
                                                 const std::string& targetUINodePath);

    const std::string& targetPanel() const { return m_TargetPanel; }
    const std::string& targetUINode() const { return m_TargetUINode; }
    Hostrun::Scenit* result() const { return m_Result.get(); }
    // "Panel:<name>,UI:<path>"
    std::string ToString() const;

private:
    std::string m_TargetPanel;
    std::string m_TargetUINode;
    Hostrun::Handle<Hostrun::Scenit> m_Result;
};

}  // namespace Ostra
