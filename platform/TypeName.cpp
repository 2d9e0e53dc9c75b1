#include "TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "Object.h"

namespace Hostrun {

static std::string StripNamespaces(std::string_view demangled) {
    std::string full(demangled);
    for (size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
    // The outer name loses everything up to its last "::" (namespaces, classes,
    // and the function of a class local to one).
    size_t outerEnd = full.find('<');
    size_t lastScope = full.rfind("::", outerEnd);
    if (lastScope != std::string::npos && (outerEnd == std::string::npos || lastScope < outerEnd))
        full.erase(0, lastScope + 2);
    // Template arguments drop every "ns::" prefix of an identifier.
    std::string out;
    out.reserve(full.size());
    size_t start = 0;  // start of the current identifier in `out`
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out.resize(start);
            ++i;
            continue;
        }
        out.push_back(c);
        if (c == '<' || c == ',' || c == ' ' || c == '(' || c == '*' || c == '&') start = out.size();
    }
    return out;
}

std::string PlainTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return StripNamespaces(status == 0 && demangled ? demangled.get() : type.name());
}

std::string_view CachedTypeName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<std::string>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[std::type_index(type)];
    if (!slot) slot = std::make_unique<std::string>(PlainTypeName(type));
    return *slot;
}

std::string_view Object::TypeName() const { return CachedTypeName(typeid(*this)); }

}  // namespace Hostrun
