#include "framework/core/log/StackText.h"

#include <boost/stacktrace.hpp>

#include "platform/text/Text.h"

namespace Ostra::StackText {

namespace {
constexpr std::string_view kAnonymous = "(anonymous namespace)::";

// The qualified name without anonymous namespaces, which would read as the
// start of a parameter list.
std::string Qualified(std::string name) {
    for (size_t at; (at = name.find(kAnonymous)) != std::string::npos;) name.erase(at, kAnonymous.size());
    return name;
}

// "ns::Class::Method(int) const" -> "Method", as a stack line names a method.
std::string BareMethodName(const std::string& full) {
    size_t end = full.size();
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == '(' && depth == 0 && i > 0) {
            end = i;
            break;
        }
    }
    std::string_view name(full.data(), end);
    depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (c == ':' && name[i + 1] == ':' && depth == 0) start = i + 2;
        else if (c == ' ' && depth == 0) start = i + 1;  // after a return type
    }
    return std::string(name.substr(start));
}

bool InScope(const std::string& name, std::string_view scope) {
    if (scope.empty()) return false;
    const size_t at = name.find(scope);
    return at != std::string::npos && at < name.find('(');
}
}  // namespace

std::string Capture(size_t maxFrames, size_t maxChars, std::string_view skipScope) {
    // Frame 0 is this function; the frames past the cap are never resolved.
    const boost::stacktrace::stacktrace stack(1, maxFrames + 16);
    std::string text;
    size_t frames = 0;
    bool leading = true;
    for (const boost::stacktrace::frame& f : stack) {
        if (frames == maxFrames || f.empty()) break;
        const std::string name = Qualified(f.name());
        if (leading && InScope(name, skipScope)) continue;
        leading = false;
        std::string line =
            Hostrun::Text::Format("{0}: {1}() :[{2}]\n", f.source_file(), BareMethodName(name), f.source_line());
        if (text.size() + line.size() > maxChars) {
            // A first frame longer than the cap is cut rather than lost.
            if (text.empty() && maxChars > 0) text = line.substr(0, maxChars - 1) + "\n";
            break;
        }
        text += line;
        ++frames;
    }
    return text;
}

}  // namespace Ostra::StackText
