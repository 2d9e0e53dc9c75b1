/*
 * Parses configuration text into numbers, lists, vectors and colours, and adds helpers for texts,
 * paths, argument arrays, angles and scenits. The parsers are layered: list, vector and colour
 * functions cut the text at a separator and hand the pieces to the scalar parsers, so a malformed
 * piece becomes 0 or false without shifting its neighbours. Parameter strings and call texts go
 * through the same splitter. The scenit functions first check their pointers, then change one
 * object or visit its hierarchy.
 */
#include "framework/core/parse/Helper.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <boost/stacktrace.hpp>

#include "platform/text/DateTime.h"
#include "platform/io/Files.h"
#include "framework/core/log/Log.h"
#include "platform/scene/Physics.h"
#include "platform/render/Render.h"
#include "platform/text/Text.h"

namespace Ostra {

using Hostrun::Boxed;
using Hostrun::Color;
using Hostrun::Scenit;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace {

// Calls `piece` for every piece between occurrences of `sep`, empty ones
// included.
template <class F>
void ForEachPiece(std::string_view text, char sep, F&& piece) {
    // The rest after the last separator is a piece too, so n separators give n + 1 pieces and
    // empty text gives one empty piece.
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            piece(text.substr(start));
            return;
        }
        piece(text.substr(start, end - start));
        start = end + 1;
    }
}

// The views point into `text` and must not outlive it. The result has at least one element, which
// lets callers read p[0] unchecked.
std::vector<std::string_view> Pieces(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    ForEachPiece(text, sep, [&](std::string_view p) { out.push_back(p); });
    return out;
}

// The non-finite words the invariant parser also knows ("NaN", "Infinity")
// are not numbers of a table cell.
bool HasFloatShape(std::string_view text) {
    // Only the first character after white space and a sign is examined: "-Infinity" fails at the
    // 'I', while "-.5" passes at the '.'. Whether the rest is a number is left to the parser.
    std::string_view t = Hostrun::Text::Trim(text);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    return !t.empty() && (t.front() == '.' || (t.front() >= '0' && t.front() <= '9'));
}

void SetLayerTree(Scenit* s, int layer) {
    // Walk hands out const references; the cast restores the write access that the caller's
    // mutable pointer already gave.
    s->Walk(true, [&](const Scenit& n) {
        const_cast<Scenit&>(n).SetLayer(layer);
        return true;
    });
}

}  // namespace

// Numbers --------------------------------------------------------------------------

int32_t Helper::String2Int(std::string_view value) {
    int32_t v;
    Hostrun::Text::TryParseInt32(value, v);  // 0 on failure
    return v;
}

int64_t Helper::String2Int64(std::string_view value) {
    int64_t v;
    // `v` has no initial value, so the result depends on the parser storing 0 when it fails.
    Hostrun::Text::TryParseInt64(value, v);
    return v;
}

float Helper::String2Float(std::string_view value) {
    float v;
    // Both tests are needed: the parser accepts "NaN", and the shape test alone would let "1x"
    // through.
    if (!Hostrun::Text::TryParseFloat(value, v) || !HasFloatShape(value)) return 0;
    return v;
}

double Helper::String2Double(std::string_view value) {
    double v;
    if (!Hostrun::Text::TryParseDouble(value, v) || !HasFloatShape(value)) return 0;
    return v;
}

bool Helper::String2Bool(std::string_view value) {
    int32_t v;
    // An integer decides at once, so "0" and "-3" are false and "2" is true. Other text must match
    // the word, which makes "1.5" false.
    if (Hostrun::Text::TryParseInt32(value, v)) return v >= 1;
    return Hostrun::Text::AsciiToLower(std::string(Hostrun::Text::Trim(value))) == "true";
}

// Lists ----------------------------------------------------------------------------

std::vector<std::string> Helper::String2ListString(std::string_view value, std::string_view splitter) {
    std::vector<std::string> out;
    // The splitter test must come before splitter[0], which has no character to read in an empty
    // view.
    if (value.empty() || splitter.empty()) return out;
    ForEachPiece(value, splitter[0], [&](std::string_view p) { out.emplace_back(p); });
    return out;
}

std::vector<int32_t> Helper::String2ListInt(std::string_view value, std::string_view splitter) {
    std::vector<int32_t> out;
    if (value.empty() || splitter.empty()) return out;
    // A bad piece still takes its place: "1;x;3" gives {1, 0, 3}.
    ForEachPiece(value, splitter[0], [&](std::string_view p) { out.push_back(String2Int(p)); });
    return out;
}

std::vector<float> Helper::String2ListFloat(std::string_view value, std::string_view splitter) {
    std::vector<float> out;
    if (value.empty() || splitter.empty()) return out;
    ForEachPiece(value, splitter[0], [&](std::string_view p) { out.push_back(String2Float(p)); });
    return out;
}

std::vector<bool> Helper::String2ListBool(std::string_view value, std::string_view splitter) {
    std::vector<bool> out;
    if (value.empty() || splitter.empty()) return out;
    ForEachPiece(value, splitter[0], [&](std::string_view p) { out.push_back(String2Bool(p)); });
    return out;
}

std::vector<Boxed> Helper::String2ObjectArray(std::string_view value, std::string_view splitter) {
    std::vector<Boxed> out;
    if (value.empty() || splitter.empty()) return out;
    // No piece is parsed: "7" is boxed as text and stays text until a reader such as QueryIntArgs
    // converts it.
    ForEachPiece(value, splitter[0], [&](std::string_view p) { out.emplace_back(p); });
    return out;
}

std::vector<int32_t> Helper::String2IntArray(std::string_view data, std::string_view split) {
    std::vector<int32_t> out;
    // Without a separator the whole text is read as one number.
    if (split.empty()) {
        out.push_back(String2Int(data));
        return out;
    }
    // With the default '-' a leading minus is a separator, not a sign: "10-20" gives {10, 20}, but
    // "-5" gives {0, 5}.
    ForEachPiece(data, split[0], [&](std::string_view p) { out.push_back(String2Int(p)); });
    return out;
}

// Vectors and colours --------------------------------------------------------------

Vec2 Helper::String2Vector2(std::string_view pos, char split) {
    if (pos.empty()) return {};
    // Components beyond the second are ignored.
    auto p = Pieces(pos, split);
    return {String2Float(p[0]), p.size() > 1 ? String2Float(p[1]) : 0.f};
}

Vec3 Helper::String2Vector3(std::string_view pos, char split) {
    if (pos.empty()) return {};
    auto p = Pieces(pos, split);
    return {String2Float(p[0]), p.size() > 1 ? String2Float(p[1]) : 0.f, p.size() > 2 ? String2Float(p[2]) : 0.f};
}

Color Helper::String2Color(std::string_view value, char split) {
    if (value.empty()) return {1, 1, 1, 1};
    auto p = Pieces(value, split);
    // `missing` differs by channel: an absent colour is 0, an absent alpha 1. "255,128" gives red
    // 1, green about 0.502, blue 0 and alpha 1.
    auto channel = [&](size_t i, float missing) {
        return i < p.size() ? static_cast<float>(String2Int(p[i]) / 255.0) : missing;
    };
    return {channel(0, 0), channel(1, 0), channel(2, 0), channel(3, 1)};
}

Color Helper::String2ColorHex(std::string_view value) {
    if (value.empty()) return {1, 1, 1, 1};
    auto channel = [&](size_t i, float missing) {
        // Channel i starts at character 2 * i. "FF80" has no characters left for blue and alpha,
        // which take their defaults.
        if (2 * i >= value.size()) return missing;
        // substr shortens the last pair when the length is odd, so the final "8" of "FF8" is read
        // as 8, not 0x80.
        std::string_view pair = value.substr(2 * i, 2);
        // from_chars leaves `v` alone when it finds no digit, so the 0 is the result for an
        // unreadable pair.
        int v = 0;
        std::from_chars(pair.data(), pair.data() + pair.size(), v, 16);
        return static_cast<float>(v / 255.0);
    };
    return {channel(0, 0), channel(1, 0), channel(2, 0), channel(3, 1)};
}

// Texts ----------------------------------------------------------------------------

bool Helper::IsConfigStringValid(std::string_view value) {
    return !(value.empty() || value == "-1" || value == "null" || value == "Null" || value == "NULL");
}

std::string Helper::ListInt2String(std::span<const int32_t> list, std::string_view split) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        // Separators go in front of every element but the first, so none trails and an empty list
        // gives "".
        if (i) out += split;
        out += Hostrun::Text::ToString(list[i]);
    }
    return out;
}

std::string Helper::SafeFormat(std::string_view format, std::span<const Boxed> args) {
    try {
        return Hostrun::Text::Format(format, args);
    } catch (const std::exception& e) {
        // The trace is taken in the handler, after unwinding, so it shows who called SafeFormat
        // and not where inside Format the exception arose.
        Log::e(std::string(e.what()) + boost::stacktrace::to_string(boost::stacktrace::stacktrace()));
        return std::string(format);
    }
}

std::string Helper::SafeFormat(std::string_view format, std::string_view paramList) {
    std::vector<Boxed> args;
    // An empty `paramList` gives no arguments at all, not one empty argument. `args` owns the
    // boxed texts while the other overload reads them through a span.
    for (std::string& p : String2ListString(paramList)) args.emplace_back(std::move(p));
    return SafeFormat(format, std::span<const Boxed>(args));
}

std::string Helper::FormatAmount(int64_t count) {
    // 9999 stays "9999", 10000 becomes "10K" and 12999 becomes "12K". Negative amounts fall under
    // the limit too, so -50000 is written in full.
    if (count < 10000) return Hostrun::Text::ToString(count);
    return Hostrun::Text::ToString(count / 1000) + "K";
}

int32_t Helper::GetCharacterCount(std::string_view str) {
    size_t ascii = 0;
    for (char c : str)
        if (static_cast<unsigned char>(c) < 128) ++ascii;
    // An ASCII byte is one UTF-16 unit, so units - ascii is the number of the others. A letter
    // plus one CJK character is 1 + 2 = 3; a character that needs a surrogate pair counts 4.
    size_t units = Hostrun::Text::Utf16Length(str);
    return static_cast<int32_t>(ascii + 2 * (units - ascii));
}

std::map<std::string, std::string> Helper::GetUrlParmDict(std::string_view parmStr) {
    std::map<std::string, std::string> out;
    ForEachPiece(parmStr, '&', [&](std::string_view piece) {
        // "a" splits into one piece and "a=b=c" into three, so both are skipped; so is the single
        // empty piece of an empty string. Nothing is percent-decoded.
        auto kv = Pieces(piece, '=');
        // emplace does not overwrite, which is what keeps the first value of a repeated key.
        if (kv.size() == 2) out.emplace(kv[0], kv[1]);
    });
    return out;
}

std::string Helper::GetFileNameFromPath(std::string_view url) {
    size_t slash = url.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
    // Searched only behind the last slash, so a '.' in a directory name does not count. The last
    // one is used: "b.tar.gz" gives "b.tar".
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
}

std::string Helper::GetDirFromPath(std::string_view url) {
    // A copy, because the backslashes are rewritten; the returned directory therefore has forward
    // slashes only.
    std::string s(url);
    for (char& c : s)
        if (c == '\\') c = '/';
    size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

std::string Helper::BackDir(std::string_view dir, int32_t floor) {
    // "a/b/c" with floor 2 goes to "a/b", then "a". Zero or a negative floor returns the text
    // unchanged. Backslashes are not treated as separators here.
    for (int32_t i = 0; i < floor; ++i) {
        size_t slash = dir.rfind('/');
        dir = slash == std::string_view::npos ? std::string_view() : dir.substr(0, slash);
    }
    return std::string(dir);
}

std::string Helper::GetFuncName(std::string_view func) {
    std::string out;
    // Without a parenthesis find_first_of gives npos and the whole text is the name. Spaces are
    // dropped everywhere, not just at the ends: "Do It(x)" gives "DoIt".
    for (char c : func.substr(0, func.find_first_of("()")))
        if (c != ' ') out += c;
    return out;
}

std::vector<std::string> Helper::GetFuncParams(std::string_view func) {
    std::vector<std::string> out;
    size_t open = func.find('(');
    if (open == std::string_view::npos) return out;
    std::string_view inside = func.substr(open + 1);
    // The first ')' ends the list, so parentheses do not nest; when there is none, the rest of the
    // text is taken.
    inside = inside.substr(0, inside.find(')'));
    // Empty parentheses still hold one empty piece, so "Play()" gives one empty parameter, whereas
    // "Play" gives none.
    ForEachPiece(inside, ',', [&](std::string_view p) {
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
        out.emplace_back(p);
    });
    return out;
}

std::string Helper::GetClassName(std::string_view name) {
    size_t mark = name.find("_#");
    if (mark == std::string_view::npos) return {};
    // The text between "_#" and the '.' is left out by joining the part before the mark to the
    // part from the first '.' on.
    std::string out(name.substr(0, mark));
    size_t dot = name.find('.');
    if (dot != std::string_view::npos) out += name.substr(dot);
    return out;
}

std::string Helper::GetStackTraceModelName() {
    static constexpr std::string_view kLeftOut = "ResponseWrite,ResponseWriteError,";
    std::string chain;
    const boost::stacktrace::stacktrace stack(1, 64);  // from our caller outward
    for (const boost::stacktrace::frame& f : stack) {
        // Stops at the first frame without a source line, so the chain covers only the unbroken
        // run of callers with debug information and is empty when there is none.
        if (f.empty() || f.source_line() == 0) break;
        std::string full = f.name();
        // The marker is 23 characters long. Its '(' would otherwise be taken for the start of the
        // parameters below.
        for (size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;) full.erase(at, 23);
        std::string_view name = full;
        // Counts open template brackets, so the parenthesis in a name like Foo<void ()>::Run(int)
        // is passed over and the cut falls before "(int)".
        size_t depth = 0, paren = std::string_view::npos;
        for (size_t i = 0; i < name.size(); ++i) {
            char c = name[i];
            if (c == '<') ++depth;
            if (c == '>' && depth) --depth;
            if ((c == '(' || c == '[') && depth == 0) {  // parameters, or an "[abi:...]" tag
                paren = i;
                break;
            }
        }
        std::string_view qualified = name.substr(0, paren);
        // From "Ostra::Helper::BackDir" the method is "BackDir" and the type "Helper"; outer
        // scopes are dropped. A function without any scope has an empty type.
        size_t sep = qualified.rfind("::");
        std::string_view method = sep == std::string_view::npos ? qualified : qualified.substr(sep + 2);
        std::string_view type = sep == std::string_view::npos ? std::string_view() : qualified.substr(0, sep);
        if (size_t outer = type.rfind("::"); outer != std::string_view::npos) type = type.substr(outer + 2);
        std::string item = std::string(type) + "::" + std::string(method);
        if (kLeftOut.find(item) != std::string_view::npos) continue;
        // Frames run from the inside out, so inserting at the front puts the outermost caller
        // first. Each item brings its own arrow, and the one left at the end is trimmed after the
        // loop.
        chain.insert(0, item + "()->");
    }
    while (!chain.empty() && (chain.back() == '-' || chain.back() == '>')) chain.pop_back();
    return chain;
}

std::vector<uint8_t> Helper::LoadDataFromFile(const std::string& path) {
    std::optional<std::string> data = Hostrun::Files::Read(path);
    // An empty file gives an empty vector; the exception tells a failed read apart from it.
    if (!data) throw std::runtime_error("Could not read file: " + path);
    return std::vector<uint8_t>(data->begin(), data->end());
}

int64_t Helper::GetCurrentTimeSecond() { return Hostrun::UtcNowTicks() / Hostrun::kTicksPerSecond; }

// Argument arrays ------------------------------------------------------------------

std::vector<std::string> Helper::NewStringList(std::span<const std::string> args, int32_t start) {
    if (start < 0 || static_cast<size_t>(start) >= args.size()) return {};
    return std::vector<std::string>(args.begin() + start, args.end());
}

std::vector<Boxed> Helper::NewArgList(std::span<const Boxed> args, int32_t start) {
    if (start < 0 || static_cast<size_t>(start) >= args.size()) return {};
    return std::vector<Boxed>(args.begin() + start, args.end());
}

int32_t Helper::QueryIntArgs(std::span<const Boxed> args, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return 0;
    const Boxed& a = args[static_cast<size_t>(index)];
    // The boxed number is tried before the text, so a real int is never reparsed.
    if (const int32_t* v = a.TryGet<int32_t>()) return *v;
    if (const std::string* s = a.TryGet<std::string>()) return String2Int(*s);
    return 0;
}

bool Helper::QueryBoolArgs(std::span<const Boxed> args, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return false;
    return args[static_cast<size_t>(index)].As<bool>(false);
}

float Helper::QueryFloatArgs(std::span<const Boxed> args, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return 0;
    return args[static_cast<size_t>(index)].As<float>(0);
}

// Angles ---------------------------------------------------------------------------

float Helper::AngleFit(float angle) {
    // fmod keeps the sign and stays within (-360, 360), so one correction is enough: 190 becomes
    // -170, and 540 becomes 180, then -180.
    float a = std::fmod(angle, 360.f);
    if (a < -180) a += 360;
    if (a >= 180) a -= 360;
    return a;
}

float Helper::AngleFit2(float angle) {
    // The remainder has the sign of the input: -30 becomes 330.
    float a = std::fmod(angle, 360.f);
    if (a < 0) a += 360;
    return a;
}

Vec3 Helper::EulerFit(Vec3 e) { return {AngleFit(e.x), AngleFit(e.y), AngleFit(e.z)}; }

// The result may leave the usual range: from 350 to 10 the difference -340 fits to 20, giving 370,
// so interpolating from `begin` turns 20 degrees and not 340.
Vec3 Helper::GetSmoothEulerDest(Vec3 begin, Vec3 dest) { return begin + EulerFit(dest - begin); }

namespace {
constexpr float kPi = 3.1415927f;
}

float Helper::Angle2Radian(float angle) { return angle * kPi / 180.f; }
float Helper::Radian2Angle(float radian) { return radian * 180.f / kPi; }

float Helper::Distance(Vec3 pos1, Vec3 pos2) { return (pos1 - pos2).Length(); }

float Helper::Distance2D(Vec3 pos1, Vec3 pos2) {
    float dx = pos1.x - pos2.x, dz = pos1.z - pos2.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Helper::IsDistanceLonger(Vec3 pos1, Vec3 pos2, float distance) {
    Vec3 d = pos1 - pos2;
    // Comparing squares avoids the root. Equal distances give false, and a negative `distance`
    // acts like its absolute value.
    return d.x * d.x + d.y * d.y + d.z * d.z > distance * distance;
}

// Scenits --------------------------------------------------------------------------

void Helper::SetLocalPosition(Scenit* tran, float x, float y, float z) { SetLocalPosition(tran, Vec3{x, y, z}); }

void Helper::SetLocalPosition(Scenit* tran, Vec3 pos) {
    if (tran) tran->SetLocalPosition(pos);
}

void Helper::ResetTransform(Scenit* objTrans) {
    if (!objTrans) return;
    objTrans->SetLocalPosition({});
    objTrans->SetLocalScale({1, 1, 1});
    objTrans->SetLocalRotation(Hostrun::Quat::Identity());
}

void Helper::SetParent(Scenit* objTrans, Scenit* parent, bool resetPosition) {
    if (!objTrans) return;
    // The parent must be set before the reset, so that the zeroed local values are relative to the
    // new parent.
    objTrans->SetParent(parent, true);
    if (resetPosition) ResetTransform(objTrans);
}

void Helper::DestroyChildren(Scenit* parent) {
    if (!parent) return;
    // Testing before decrementing lets the unsigned index end after child 0 and skips the loop
    // when there are no children.
    for (size_t i = parent->childCount(); i-- > 0;) Scenit::Destroy(parent->child(i));
}

bool Helper::IsMyChild(const Scenit* parent, const Scenit* child) {
    if (!parent || !child) return false;
    // Starts at the parent of `child`, so an object does not count as its own child.
    for (const Scenit* s = child->parent(); s; s = s->parent())
        if (s == parent) return true;
    return false;
}

Scenit* Helper::FindChildRecursively(Scenit* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (auto& c : parent->children()) {
        // `parent` itself is not tested. A match deep under an earlier child wins over a later
        // direct child of the same name.
        if (c->name() == name) return c.get();
        if (Scenit* found = FindChildRecursively(c.get(), name)) return found;
    }
    return nullptr;
}

std::vector<Scenit*> Helper::FindChildrenRecursively(Scenit* parent, std::string_view name) {
    std::vector<Scenit*> out;
    if (!parent) return out;
    parent->Walk(true, [&](const Scenit& s) {
        // The cast is needed to return mutable pointers from the const visitor; `parent` was
        // passed in as mutable.
        if (s.name() == name) out.push_back(const_cast<Scenit*>(&s));
        return true;
    });
    return out;
}

void Helper::PassLayer(const Scenit* templ, Scenit* go) {
    if (!templ || !go) return;
    // Only the layer of `templ` itself is read; its children's layers play no part.
    SetLayerTree(go, templ->layer());
}

void Helper::SetLayerRecursively(Scenit* parent, int layer) {
    if (parent) SetLayerTree(parent, layer);
}

void Helper::SwitchLayerRecursively(Scenit* parent, int newLayer, int originalLayer) {
    if (!parent || newLayer == originalLayer || parent->layer() != originalLayer) return;
    parent->Walk(true, [&](const Scenit& s) {
        // Tested per object, so other layers survive: a tree on layers 5, 5 and 8 switched from 5
        // to 9 ends on 9, 9 and 8.
        if (s.layer() == originalLayer) const_cast<Scenit&>(s).SetLayer(newLayer);
        return true;
    });
}

void Helper::SetShaderRecursively(Scenit* parent, const Hostrun::Shader* s) {
    if (!parent) return;
    parent->Walk(true, [&](const Scenit& n) {
        if (n.GetBehaviour<Hostrun::ParticleSystem>()) return true;
        // The shader is written into the material, not the renderer, so it changes for whatever
        // else uses that material.
        if (auto* r = n.GetBehaviour<Hostrun::Renderer>(); r && r->material) r->material->shader = s;
        return true;
    });
}

void Helper::SetCollider(Scenit* go, bool hasColider) {
    if (!go) return;
    // The object itself even when inactive, below it only active ones.
    for (auto* c : go->GetBehaviours<Hostrun::Collider>()) c->SetEnabled(hasColider);
    // `go` has been handled above whatever its state, so the walks that leave out inactive objects
    // begin at its children.
    for (auto& child : go->children())
        child->Walk(false, [&](const Scenit& n) {
            for (auto* c : n.GetBehaviours<Hostrun::Collider>()) c->SetEnabled(hasColider);
            return true;
        });
}

}  // namespace Ostra
