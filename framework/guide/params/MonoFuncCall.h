#pragma once
// A node finder that asks a component for the node: a UINodeFinder finds a
// scenit, the component of a named type on it is asked through a named method
// with text arguments, and a scenit it answers is the node. As a command it
// makes the call once at its start and never ends its step.
//
// CommonParam entry or command: "MonoFuncCall:#<finder>,<type>,<method>,<args...>".
// Types and methods are found only in GuideCallables, where the game lists
// what tables may call; nothing is looked up by reflection.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "framework/guide/engine/GuideInterfaces.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

class UINodeFinder;

// The component types and public methods that guide tables may call by name.
//
//   GuideCallables::Register<ShopPanel>("Tambro.Game.ShopPanel", "GetSlot",
//       [](ShopPanel& p, std::span<const std::string> args) { return Hostrun::Boxed(p.Slot(args)); });
class GuideCallables {
public:
    GuideCallables() = delete;

    using Method = std::function<Hostrun::Boxed(Hostrun::Behaviour&, std::span<const std::string>)>;

    struct Type {
        // The component of the type on a scenit, or null.
        std::function<Hostrun::Behaviour*(const Hostrun::Scenit&)> find;
        std::map<std::string, Method, std::less<>> methods;
    };

    // Adds `method` of T under `typeName` (T's component is looked up as T or a
    // type derived from it); a method name registered again is replaced. The
    // method answers anything boxable (a scenit is the node) or nothing.
    template <class T, class F>
    static void Register(std::string_view typeName, std::string_view methodName, F method) {
        Type& type = Types()[std::string(typeName)];
        type.find = [](const Hostrun::Scenit& s) -> Hostrun::Behaviour* { return s.GetBehaviour<T>(); };
        type.methods[std::string(methodName)] = [method = std::move(method)](
                                                    Hostrun::Behaviour& b, std::span<const std::string> args) {
            T& component = static_cast<T&>(b);
            if constexpr (std::is_void_v<decltype(method(component, args))>) {
                method(component, args);
                return Hostrun::Boxed();
            } else {
                return Hostrun::Boxed(method(component, args));
            }
        };
    }
    static const Type* Find(std::string_view typeName);
    // Forgets every registration (tests).
    static void Clear() { Types().clear(); }

private:
    static std::map<std::string, Type, std::less<>>& Types();
};

class MonoFuncCall : public AbstractGuideCommand, public IUINodeFinder {
public:
    // [finder, type name, method name, text arguments...]; fewer than three
    // values are ignored, and a first value that is no UINodeFinder leaves
    // no finder, so every call finds nothing.
    void SetParam(const ParamArray* param) override;
    Hostrun::Scenit* FindNode(bool search) override;

    Hostrun::Scenit* result() const { return m_Result.get(); }
    // "Panel:<type>,UI:<method>"
    std::string ToString() const;

protected:
    void OnStart() override;

private:
    // Logs "Not Find Type Class:", "Not Find Componment:" or "Not Find Method
    // Info:" with the name, and a failure of the call, and answers null then.
    Hostrun::Scenit* Call();

    std::shared_ptr<UINodeFinder> m_Finder;
    std::string m_TypeName;
    std::string m_FuncName;
    std::vector<std::string> m_FuncParam;
    Hostrun::Handle<Hostrun::Scenit> m_Result;
};

}  // namespace Ostra
