/*
 * Turns a type_info into a short readable class name. The name is demangled through the C++ ABI
 * library, cut down to its last part, and each template argument is then treated the same way by
 * recursion. CachedTypeName keeps the results in one map under a mutex, and Object::TypeName goes
 * through that cache.
 */
#include "platform/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/Object.h"

namespace Hostrun {

namespace {
bool Opens(char c) { return c == '<' || c == '(' || c == '{' || c == '['; }
bool Closes(char c) { return c == '>' || c == ')' || c == '}' || c == ']'; }

// The part after the last "::" outside brackets: the class's own name, without
// the namespaces, enclosing classes or function it was declared in.
std::string_view OwnName(std::string_view s) {
    // Separators inside brackets are skipped: in "std::vector<a::B>" the first "::" sets start to
    // 5, the second is at depth 1, and the result is "vector<a::B>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (Opens(s[i])) {
            ++depth;
        } else if (Closes(s[i])) {
            --depth;
        } else if (depth == 0 && s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return s.substr(start);
}

// The own name, with every template argument made plain in turn; the
// demangler's spacing is kept.
std::string Plain(std::string_view s) {
    s = OwnName(s);
    size_t open = s.find('<');
    if (open == std::string_view::npos) return std::string(s);
    std::string out(s.substr(0, open + 1));
    size_t argStart = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (Opens(c)) {
            ++depth;
        } else if (depth > 0 && Closes(c)) {
            --depth;
        } else if (depth == 0 && (c == ',' || c == '>')) {
            // Only a comma or '>' at depth 0 ends an argument, so "A<B<c, d>, e>" splits into
            // "B<c, d>" and " e". The spaces around it are copied as they are and only the trimmed
            // middle is made plain.
            std::string_view arg = s.substr(argStart, i - argStart);
            size_t first = arg.find_first_not_of(' '), last = arg.find_last_not_of(' ');
            // An empty list such as "A<>" ends here; substr with npos as its start would throw.
            if (first == std::string_view::npos) {
                out += arg;
            } else {
                out += arg.substr(0, first);
                out += Plain(arg.substr(first, last + 1 - first));
                out += arg.substr(last + 1);
            }
            out += c;
            argStart = i + 1;
            if (c == '>') return out + std::string(s.substr(i + 1));
        }
    }
    return out + std::string(s.substr(argStart));
}
}  // namespace

std::string PlainTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name is used instead.
    return Plain(status == 0 && demangled ? demangled.get() : type.name());
}

std::string_view CachedTypeName(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<std::string>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[std::type_index(type)];
    // A string is made once per type and then neither replaced nor erased, so views handed out
    // earlier survive a growing map.
    if (!slot) slot = std::make_unique<std::string>(PlainTypeName(type));
    return *slot;
}

std::string_view Object::TypeName() const { return CachedTypeName(typeid(*this)); }

}  // namespace Hostrun
