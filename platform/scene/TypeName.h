#pragma once
// Plain class names ("Timer" for Ostra::Timer) for messages, paths and lookups.
#include <string>
#include <string_view>
#include <typeinfo>

namespace Hostrun {

// Demangled name with every namespace qualifier removed, template arguments kept.
std::string PlainTypeName(const std::type_info& type);
// Cached per type; the view stays valid for the life of the process.
std::string_view CachedTypeName(const std::type_info& type);

template <class T>
std::string_view TypeNameOf() {
    static const std::string name = PlainTypeName(typeid(T));
    return name;
}

}  // namespace Hostrun
