#pragma once
// Lookups of named children and their components, with the error logged when
// something is missing. Names are the engine's child lookup: a name or a
// "a/b" path relative to the parent, inactive scenits included. A null parent
// gives null without a message. Main thread only.
#include <string_view>

#include "platform/scene/Scenit.h"

namespace Ostra {

class UIFinder {
public:
    UIFinder() = delete;

    // Null, logging "Error Not Find Obj:" and the name, when missing.
    static Hostrun::Scenit* FindTransform(Hostrun::Scenit* parent, std::string_view name);

    // The T on the named child. A missing child logs "Error Not Find
    // Compoment:" and the name; a child without a T gives null silently.
    template <class T>
    static T* Find(Hostrun::Scenit* parent, std::string_view name) {
        if (!parent) return nullptr;
        Hostrun::Scenit* child = parent->FindPath(name);
        if (!child) {
            LogMissing("Error Not Find Compoment:", name);
            return nullptr;
        }
        return child->GetBehaviour<T>();
    }

    // The T on `nodeName` under the child `childName`: a missing child logs
    // as FindTransform does, a missing node "Error Not Find Compoment:" and
    // the node's name.
    template <class T>
    static T* FindInChild(Hostrun::Scenit* parent, std::string_view childName, std::string_view nodeName) {
        Hostrun::Scenit* child = FindTransform(parent, childName);
        return child ? Find<T>(child, nodeName) : nullptr;
    }

    // The first T in the child's subtree, the child included; inactive
    // scenits only with `includeInactive`. A missing child logs as
    // FindTransform does and then "Error Not Find:" and its name.
    template <class T>
    static T* FindInChildChildren(Hostrun::Scenit* parent, std::string_view childName, bool includeInactive) {
        if (!parent) return nullptr;
        Hostrun::Scenit* child = FindTransform(parent, childName);
        if (!child) {
            LogMissing("Error Not Find:", childName);
            return nullptr;
        }
        return child->GetBehaviourInChildren<T>(includeInactive);
    }

private:
    static void LogMissing(std::string_view what, std::string_view name);
};

}  // namespace Ostra
