/*
 * Resolves a guide node by calling a registered method on a component. SetParam stores the finder,
 * the names and the text arguments; the call then goes from node to registered type to component
 * to method, and stops with null at the first step that fails. Both the command start and FindNode
 * store the answer in the same handle.
 */
#include "framework/guide/params/MonoFuncCall.h"

#include <exception>

#include "framework/core/log/Log.h"
#include "framework/guide/params/UINodeFinder.h"

namespace Ostra {

// A local static exists from its first use, so types can be registered during static
// initialisation.
std::map<std::string, GuideCallables::Type, std::less<>>& GuideCallables::Types() {
    static std::map<std::string, Type, std::less<>> types;
    return types;
}

const GuideCallables::Type* GuideCallables::Find(std::string_view typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : &it->second;
}

void MonoFuncCall::SetParam(const ParamArray* param) {
    // Too short a list leaves the earlier parameters untouched.
    if (!param || param->size() < 3) return;
    m_Finder = ParamAs<UINodeFinder>(param, 0);
    const std::string* type = ParamText(param, 1);
    const std::string* func = ParamText(param, 2);
    m_TypeName = type ? *type : std::string();
    m_FuncName = func ? *func : std::string();
    // Without this, a second SetParam would append to the old arguments.
    m_FuncParam.clear();
    for (size_t i = 3; i < param->size(); ++i) {
        const std::string* text = ParamText(param, i);
        // A value that is not text becomes an empty string, so later arguments keep their
        // positions.
        m_FuncParam.push_back(text ? *text : std::string());
    }
}

Hostrun::Scenit* MonoFuncCall::Call() {
    Hostrun::Scenit* node = m_Finder ? m_Finder->FindNode(true) : nullptr;
    // Ends without logging here, unlike the failures below.
    if (!node) return nullptr;
    const GuideCallables::Type* type = GuideCallables::Find(m_TypeName);
    if (!type) {
        Log::e("Not Find Type Class:" + m_TypeName);
        return nullptr;
    }
    Hostrun::Behaviour* component = type->find ? type->find(*node) : nullptr;
    if (!component) {
        Log::e("Not Find Componment:" + m_TypeName);
        return nullptr;
    }
    auto method = type->methods.find(m_FuncName);
    if (method == type->methods.end()) {
        Log::e("Not Find Method Info:" + m_FuncName);
        return nullptr;
    }
    try {
        return method->second(*component, m_FuncParam).AsObject<Hostrun::Scenit>();
    } catch (const std::exception& e) {
        Log::e(e);
        return nullptr;
    }
}

void MonoFuncCall::OnStart() { m_Result = Call(); }

// Calls the method anew each time, so the answer can change between calls, and a failed call
// replaces the earlier result with null.
Hostrun::Scenit* MonoFuncCall::FindNode(bool /*search*/) {
    m_Result = Call();
    return m_Result.get();
}

std::string MonoFuncCall::ToString() const { return "Panel:" + m_TypeName + ",UI:" + m_FuncName; }

}  // namespace Ostra
