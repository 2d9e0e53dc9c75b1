#pragma once
// Reading a behaviour's fields from its template JSON (Behaviour::Read).
// Every field is optional: a member that is absent leaves the field as it is;
// one of the wrong kind throws with the member's name, which the template
// reports with the behaviour and scenit.
//
// References to other scenits are paths relative to the behaviour's scenit
// ("Viewport/Content", ".." for the parent, "../Other" for a sibling, "" or
// "." for itself). Read runs before the tree is complete, so a behaviour keeps
// the path and resolves it when it is created.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class Scenit;

namespace Fields {

void Read(const nlohmann::json& j, const char* key, bool& out);
void Read(const nlohmann::json& j, const char* key, int& out);
void Read(const nlohmann::json& j, const char* key, float& out);
void Read(const nlohmann::json& j, const char* key, std::string& out);
// [x, y]
void Read(const nlohmann::json& j, const char* key, Vec2& out);
// [x, y, z]
void Read(const nlohmann::json& j, const char* key, Vec3& out);
// [x, y, width, height]
void Read(const nlohmann::json& j, const char* key, Rect& out);
// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
void Read(const nlohmann::json& j, const char* key, Color& out);
// Lists of the same, each element as above; an error names its index.
void Read(const nlohmann::json& j, const char* key, std::vector<Vec2>& out);
void Read(const nlohmann::json& j, const char* key, std::vector<Vec3>& out);
void Read(const nlohmann::json& j, const char* key, std::vector<Color>& out);
void Read(const nlohmann::json& j, const char* key, std::vector<float>& out);
void Read(const nlohmann::json& j, const char* key, std::vector<std::string>& out);

// An enumeration by member name.
template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out,
              std::initializer_list<std::pair<std::string_view, E>> names);

// The scenit at `path` from `from` (see above), or null.
Scenit* Resolve(Scenit* from, std::string_view path);
// Points `into` at the scenit at `path`, or at the T on it, unless it is set
// already or the path is empty.
template <class T>
void ResolveInto(Handle<T>& into, Scenit* from, const std::string& path);

namespace detail {
// The member's text, or null when absent; throws when it is not a text.
const std::string* Text(const nlohmann::json& j, const char* key);
[[noreturn]] void Unknown(const char* key, const std::string& value);
}  // namespace detail

template <class E>
void ReadEnum(const nlohmann::json& j, const char* key, E& out,
              std::initializer_list<std::pair<std::string_view, E>> names) {
    const std::string* text = detail::Text(j, key);
    if (!text) return;
    for (auto& [name, value] : names)
        if (name == *text) {
            out = value;
            return;
        }
    detail::Unknown(key, *text);
}

}  // namespace Fields
}  // namespace Hostrun

#include "platform/scene/Scenit.h"

template <class T>
void Hostrun::Fields::ResolveInto(Handle<T>& into, Scenit* from, const std::string& path) {
    if (path.empty() || into) return;
    Scenit* s = Resolve(from, path);
    if constexpr (std::is_same_v<T, Scenit>)
        into = s;
    else if (s)
        into = s->GetBehaviour<T>();
}
