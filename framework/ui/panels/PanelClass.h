#pragma once
// The class identity a registration may demand of a template's root panel,
// with the class's optional resource hook: a public static
//   PrepareDynamicResource(std::span<const Hostrun::Boxed> args)
// answering a list of resource names or one name, which the panel manager
// queues before the template. One identity per class:
//
//   UIDataTable::AddPanelData(UIID::Shop, PanelClassOf<ShopPanel>(), "Shop/ShopPanel", true, 1);
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/scene/Boxed.h"
#include "platform/scene/TypeName.h"

namespace Ostra {

// What a resource hook answered: nothing usable, one name, or a list.
using DynamicResource = std::variant<std::monostate, std::string, std::vector<std::string>>;

struct PanelClass {
    std::type_index type;
    std::string_view name;
    // Null when the class has no hook.
    DynamicResource (*prepareDynamicResource)(std::span<const Hostrun::Boxed> args) = nullptr;
};

namespace detail {
template <class T>
concept HasPrepareDynamicResource = requires(std::span<const Hostrun::Boxed> args) {
    T::PrepareDynamicResource(args);
};

template <class T>
DynamicResource CallPrepare(std::span<const Hostrun::Boxed> args) {
    using R = std::decay_t<decltype(T::PrepareDynamicResource(args))>;
    if constexpr (std::is_convertible_v<R, std::vector<std::string>>) {
        return DynamicResource(std::vector<std::string>(T::PrepareDynamicResource(args)));
    } else if constexpr (std::is_convertible_v<R, std::string>) {
        return DynamicResource(std::string(T::PrepareDynamicResource(args)));
    } else {
        T::PrepareDynamicResource(args);  // anything else is ignored
        return {};
    }
}

template <class T>
constexpr auto PrepareOf() -> DynamicResource (*)(std::span<const Hostrun::Boxed>) {
    if constexpr (HasPrepareDynamicResource<T>)
        return &CallPrepare<T>;
    else
        return nullptr;
}
}  // namespace detail

template <class T>
const PanelClass* PanelClassOf() {
    static const PanelClass identity{typeid(T), Hostrun::TypeNameOf<T>(), detail::PrepareOf<T>()};
    return &identity;
}

}  // namespace Ostra
