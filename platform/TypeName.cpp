#include "TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "Object.h"

namespace Hostrun {

static std::string StripNamespaces(std::string_view full) {
    // Drop every "ns::" prefix of an identifier, at any template depth.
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
