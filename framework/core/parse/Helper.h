#pragma once
// Turns configuration text (table cells, parameters, remote values) into
// values. Every table cell passes through here, and callers in many places
// depend on identical results, so the rules are strict and never throw:
// malformed text reads as 0, false, an empty list or the default value.
//
// Numbers use invariant rules ("." is the decimal point whatever the locale).
// Everything is stateless and callable from any thread, except the scene
// conveniences at the end, which touch scenits and run on the main thread.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Boxed.h"
#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {
struct Shader;
}

namespace Ostra {

class Helper {
public:
    // Numbers. Integers: optional surrounding white space, one optional sign,
    // decimal digits only; anything else, or a value that does not fit, is 0.
    // Floats: the same with at most one '.' and an optional exponent.
    static int32_t String2Int(std::string_view value);
    static int64_t String2Int64(std::string_view value);
    static float String2Float(std::string_view value);
    static double String2Double(std::string_view value);
    // True for an integer of 1 or more and for "true" in any letter case.
    static bool String2Bool(std::string_view value);

    // Lists split on the FIRST character of `splitter` only and keep empty
    // pieces ("1;;3" is three pieces). Empty text or separator: empty list.
    static std::vector<std::string> String2ListString(std::string_view value, std::string_view splitter = ";");
    static std::vector<int32_t> String2ListInt(std::string_view value, std::string_view splitter = ";");
    static std::vector<float> String2ListFloat(std::string_view value, std::string_view splitter = ";");
    static std::vector<bool> String2ListBool(std::string_view value, std::string_view splitter = ";");
    // The pieces as boxed texts, for argument arrays.
    static std::vector<Hostrun::Boxed> String2ObjectArray(std::string_view value, std::string_view splitter = ";");
    // Unlike the lists, always at least one element: "" gives {0}.
    static std::vector<int32_t> String2IntArray(std::string_view data, std::string_view split = "-");

    // Vectors: floats separated by the character; missing components are 0.
    static Hostrun::Vec2 String2Vector2(std::string_view pos, char split = ',');
    static Hostrun::Vec3 String2Vector3(std::string_view pos, char split = ',');
    // Integer channels 0..255 ("255,0,0"); empty text is opaque white, a
    // missing alpha is 1. Not clamped.
    static Hostrun::Color String2Color(std::string_view value, char split);
    // Hexadecimal channel pairs ("00FF0080"), no leading '#'.
    static Hostrun::Color String2ColorHex(std::string_view value);

    // Texts
    // False for "", "-1", "null", "Null" and "NULL" exactly.
    static bool IsConfigStringValid(std::string_view value);
    static std::string StringClone(std::string_view value) { return std::string(value); }
    static std::string ListInt2String(std::span<const int32_t> list, std::string_view split = ";");
    // Composite formatting that never throws: on failure logs the reason and
    // the stack as an error and answers `format` unchanged.
    static std::string SafeFormat(std::string_view format, std::span<const Hostrun::Boxed> args);
    // The arguments are `paramList` split by ';'.
    static std::string SafeFormat(std::string_view format, std::string_view paramList);
    static bool StringStartWith(std::string_view str, std::string_view value) { return str.starts_with(value); }
    // Below 10000 the number; from there the truncated thousands and "K".
    static std::string FormatAmount(int64_t count);
    // Display width: 1 per ASCII character, 2 per other UTF-16 unit.
    static int32_t GetCharacterCount(std::string_view str);
    // "a=1&b=" gives a:1 and b:""; pieces that are not exactly key=value are
    // skipped. A repeated key keeps its first value.
    static std::map<std::string, std::string> GetUrlParmDict(std::string_view parmStr);
    // "dir\\name.ext" or "dir/name.ext" gives "name"; "" when there is no '.'.
    static std::string GetFileNameFromPath(std::string_view url);
    // The part in front of the last '/' (backslashes count as '/'); "" when
    // there is none.
    static std::string GetDirFromPath(std::string_view url);
    // Cuts `floor` levels at the last '/'; "" once no '/' is left.
    static std::string BackDir(std::string_view dir, int32_t floor = 1);
    // "Play (a, b)" gives "Play" and {"a", "b"}.
    static std::string GetFuncName(std::string_view func);
    static std::vector<std::string> GetFuncParams(std::string_view func);
    // "Hero_#3.asset" gives "Hero.asset"; "" without "_#".
    static std::string GetClassName(std::string_view name);
    // "Type::Method()->...": the calling chain, outermost first.
    static std::string GetStackTraceModelName();
    // Throws std::runtime_error when the file cannot be read.
    static std::vector<uint8_t> LoadDataFromFile(const std::string& path);
    // UTC now in whole seconds since 0001-01-01.
    static int64_t GetCurrentTimeSecond();

    // Argument arrays. The copies are empty when `start` is negative or at or
    // past the end.
    static std::vector<std::string> NewStringList(std::span<const std::string> args, int32_t start);
    static std::vector<Hostrun::Boxed> NewArgList(std::span<const Hostrun::Boxed> args, int32_t start);
    // A boxed int, or a text by the integer rule; 0 otherwise (a negative
    // index included).
    static int32_t QueryIntArgs(std::span<const Hostrun::Boxed> args, int32_t index);
    // Only a boxed bool; texts are not parsed.
    static bool QueryBoolArgs(std::span<const Hostrun::Boxed> args, int32_t index);
    static float QueryFloatArgs(std::span<const Hostrun::Boxed> args, int32_t index);

    // Angles in degrees.
    // Into [-180, 180).
    static float AngleFit(float angle);
    // Into [0, 360).
    static float AngleFit2(float angle);
    static Hostrun::Vec3 EulerFit(Hostrun::Vec3 euler);
    // The target rotation reached by the shortest turn from `begin`.
    static Hostrun::Vec3 GetSmoothEulerDest(Hostrun::Vec3 begin, Hostrun::Vec3 dest);
    static float Angle2Radian(float angle);
    static float Radian2Angle(float radian);
    static float Distance(Hostrun::Vec3 pos1, Hostrun::Vec3 pos2);
    // Over x and z only.
    static float Distance2D(Hostrun::Vec3 pos1, Hostrun::Vec3 pos2);
    static bool IsDistanceLonger(Hostrun::Vec3 pos1, Hostrun::Vec3 pos2, float distance);
    static Hostrun::Vec3 IgnoreHeight(Hostrun::Vec3 point) { return {point.x, 0, point.z}; }

    // Scenits (main thread). A null object argument does nothing.
    static void SetLocalPosition(Hostrun::Scenit* tran, float x, float y, float z);
    static void SetLocalPosition(Hostrun::Scenit* tran, Hostrun::Vec3 pos);
    static void ResetTransform(Hostrun::Scenit* objTrans);
    // Keeps the world placement, then resets it when `resetPosition`.
    static void SetParent(Hostrun::Scenit* objTrans, Hostrun::Scenit* parent, bool resetPosition = true);
    // At the end of the frame, last child first.
    static void DestroyChildren(Hostrun::Scenit* parent);
    // True when `parent` is a proper ancestor of `child`.
    static bool IsMyChild(const Hostrun::Scenit* parent, const Hostrun::Scenit* child);
    // Depth first, each child tested before its own children; inactive ones
    // included. Null when none.
    static Hostrun::Scenit* FindChildRecursively(Hostrun::Scenit* parent, std::string_view name);
    // `parent` itself and everything under it, inactive ones included, in
    // hierarchy order.
    static std::vector<Hostrun::Scenit*> FindChildrenRecursively(Hostrun::Scenit* parent, std::string_view name);
    template <class T>
    static std::vector<T*> FindChildrenRecursively(Hostrun::Scenit* parent, std::string_view name) {
        std::vector<T*> out;
        for (Hostrun::Scenit* s : FindChildrenRecursively(parent, name))
            if (T* t = s->GetBehaviour<T>()) out.push_back(t);
        return out;
    }
    // The T on the scenit at the relative path "a/b" under `parent`.
    template <class T>
    static T* FindChildComponent(Hostrun::Scenit* parent, std::string_view childName) {
        if (!parent || childName.empty()) return nullptr;
        Hostrun::Scenit* child = parent->FindPath(childName);
        return child ? child->GetBehaviour<T>() : nullptr;
    }
    template <class T>
    static T* AddComponent(Hostrun::Scenit* go) {
        if (!go) return nullptr;
        if (T* t = go->GetBehaviour<T>()) return t;
        return go->AddBehaviour<T>();
    }
    static void PassLayer(const Hostrun::Scenit* templ, Hostrun::Scenit* go);
    static void SetLayerRecursively(Hostrun::Scenit* parent, int layer);
    // Moves everything in the tree that is on `originalLayer`, when `parent`
    // itself is on it and the layers differ.
    static void SwitchLayerRecursively(Hostrun::Scenit* parent, int newLayer, int originalLayer);
    // Every renderer with a material, on scenits without a particle system.
    static void SetShaderRecursively(Hostrun::Scenit* parent, const Hostrun::Shader* s);
    // Colliders on `go` and its active descendants.
    static void SetCollider(Hostrun::Scenit* go, bool hasColider);
    template <class T>
    static std::vector<T> MergerArray(std::span<const T> first, std::span<const T> second) {
        std::vector<T> out(first.begin(), first.end());
        out.insert(out.end(), second.begin(), second.end());
        return out;
    }
};

}  // namespace Ostra
