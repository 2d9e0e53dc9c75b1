/*
 * Turns members of a JSON object into typed values, and walks scenit paths. Every reader looks its
 * member up through Member and reports a wrong kind through Bad. Vectors, rectangles and array
 * colours share Numbers, while ReadList passes each list element back to the single-value
 * overloads. A target is assigned only after its whole value has been checked, so it keeps its old
 * value when a read throws.
 */
#include "platform/scene/Fields.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/Scenit.h"

namespace Hostrun::Fields {

using nlohmann::json;

namespace {

// The pointer leads into j and lasts no longer than it. A member set to JSON null is still
// present, so it is not skipped as absent but fails the reader's kind check.
const json* Member(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

[[noreturn]] void Bad(const char* key, const char* expected) {
    throw std::runtime_error(std::string("\"") + key + "\": expected " + expected);
}

// n numbers, or throws.
template <size_t N>
bool Numbers(const json& j, const char* key, float (&out)[N], const char* expected, size_t least = N) {
    // Elements go into out one by one, so a bad one can leave it half filled. Callers therefore
    // pass a local array and use it only on true.
    const json* v = Member(j, key);
    if (!v) return false;
    if (!v->is_array() || v->size() < least || v->size() > N) Bad(key, expected);
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) Bad(key, expected);
        out[i] = (*v)[i].get<float>();
    }
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void Read(const json& j, const char* key, bool& out) {
    if (const json* v = Member(j, key)) {
        if (!v->is_boolean()) Bad(key, "true or false");
        out = v->get<bool>();
    }
}

void Read(const json& j, const char* key, int& out) {
    if (const json* v = Member(j, key)) {
        // The test is on the JSON kind, not the value: 2 passes, but 2.0 is a floating-point
        // number and throws.
        if (!v->is_number_integer()) Bad(key, "a whole number");
        out = v->get<int>();
    }
}

void Read(const json& j, const char* key, float& out) {
    if (const json* v = Member(j, key)) {
        if (!v->is_number()) Bad(key, "a number");
        out = v->get<float>();
    }
}

void Read(const json& j, const char* key, std::string& out) {
    if (const std::string* t = detail::Text(j, key)) out = *t;
}

void Read(const json& j, const char* key, Vec2& out) {
    float f[2] = {out.x, out.y};
    if (Numbers(j, key, f, "two numbers")) out = {f[0], f[1]};
}

void Read(const json& j, const char* key, Vec3& out) {
    float f[3] = {out.x, out.y, out.z};
    if (Numbers(j, key, f, "three numbers")) out = {f[0], f[1], f[2]};
}

void Read(const json& j, const char* key, Rect& out) {
    float f[4] = {};
    if (Numbers(j, key, f, "four numbers (x, y, width, height)")) out = {f[0], f[1], f[2], f[3]};
}

void Read(const json& j, const char* key, Color& out) {
    const json* v = Member(j, key);
    if (!v) return;
    constexpr const char* expected = "a colour: [r, g, b(, a)] or \"#RRGGBB(AA)\"";
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        // The size is tested first, so s[0] exists, and an odd length leaves full pairs of digits
        // after the '#'.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Bad(key, expected);
        // Alpha starts at 1 and stays so when only six digits follow. "#FF8000" gives 255/255 = 1,
        // 128/255 = about 0.502, 0 and alpha 1.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = Hex(s[i]), lo = Hex(s[i + 1]);
            if (hi < 0 || lo < 0) Bad(key, expected);
            c[k] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    float f[4] = {0, 0, 0, 1};
    // At least three numbers are required, so [1, 0, 0] keeps the preset alpha of 1.
    if (Numbers(j, key, f, expected, 3)) out = {f[0], f[1], f[2], f[3]};
}

namespace {
// Each element read by the single-value reader under the name "key[i]".
template <class T>
void ReadList(const json& j, const char* key, std::vector<T>& out) {
    const json* v = Member(j, key);
    if (!v) return;
    if (!v->is_array()) Bad(key, "a list");
    // Gathered apart from out, so a bad element leaves the old list whole. An empty JSON list does
    // replace it with an empty one.
    std::vector<T> items;
    items.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const std::string item = std::string(key) + "[" + std::to_string(i) + "]";
        T value{};
        // The element is wrapped in an object of one member, so that an error from the reader
        // names it, as in "points[2]".
        Read(json{{item, (*v)[i]}}, item.c_str(), value);
        items.push_back(value);
    }
    out = std::move(items);
}
}  // namespace

void Read(const json& j, const char* key, std::vector<Vec2>& out) { ReadList(j, key, out); }
void Read(const json& j, const char* key, std::vector<Vec3>& out) { ReadList(j, key, out); }
void Read(const json& j, const char* key, std::vector<Color>& out) { ReadList(j, key, out); }
void Read(const json& j, const char* key, std::vector<float>& out) { ReadList(j, key, out); }
void Read(const json& j, const char* key, std::vector<std::string>& out) { ReadList(j, key, out); }

Scenit* Resolve(Scenit* from, std::string_view path) {
    Scenit* at = from;
    // A step that finds nothing makes at null, which ends the walk and is returned. "../Other"
    // goes to the parent and then to its child Other; empty parts are skipped, so "A//B/" means
    // the same as "A/B".
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        at = part == ".." ? at->parent() : at->FindChild(part);
    }
    return at;
}

namespace detail {

const std::string* Text(const json& j, const char* key) {
    const json* v = Member(j, key);
    if (!v) return nullptr;
    if (!v->is_string()) Bad(key, "a text");
    // Points at the string inside j, without a copy, so it must be used while j is alive.
    return &v->get_ref<const std::string&>();
}

// ReadEnum ends here when the text matches none of its names; an absent member has already
// returned by then.
void Unknown(const char* key, const std::string& value) {
    throw std::runtime_error(std::string("\"") + key + "\": unknown value \"" + value + "\"");
}

}  // namespace detail
}  // namespace Hostrun::Fields
