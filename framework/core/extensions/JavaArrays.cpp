/*
 * Arrays are built and read one element at a time through static calls on Java's reflection class.
 * The three To functions share Make, which asks Java for an array of a boxed or string class and
 * fills it by index; FromByteArray goes the other way, unboxing each element.
 */
#include "framework/core/extensions/JavaArrays.h"

namespace Ostra::JavaArrays {

using Hostrun::JavaClass;
using Hostrun::JavaObject;

namespace {

constexpr std::string_view kReflectArray = "java.lang.reflect.Array";

template <class Each>
JavaObject Make(std::string_view elementClass, size_t size, Each each) {
    JavaClass reflect(kReflectArray);
    JavaObject array =
        reflect.CallStatic<JavaObject>("newInstance", JavaClass(elementClass).object(), static_cast<int32_t>(size));
    for (size_t i = 0; i < size; ++i) reflect.CallStatic("set", array, static_cast<int32_t>(i), each(i));
    return array;
}

}  // namespace

JavaObject ToStringArray(std::span<const std::string> values) {
    return Make("java.lang.String", values.size(), [&](size_t i) { return Hostrun::JavaValue(values[i]); });
}

JavaObject ToLongArray(std::span<const int64_t> values) {
    return Make("java.lang.Long", values.size(),
                [&](size_t i) { return Hostrun::JavaValue(JavaObject::New("java.lang.Long", values[i])); });
}

JavaObject ToByteArray(std::span<const uint8_t> bytes) {
    // Going through int8_t gives Java's signed byte value: 200 is boxed as -56, and
    // FromByteArray's cast to uint8_t turns -56 back into 200.
    return Make("java.lang.Integer", bytes.size(), [&](size_t i) {
        return Hostrun::JavaValue(JavaObject::New("java.lang.Integer", static_cast<int32_t>(static_cast<int8_t>(bytes[i]))));
    });
}

std::vector<uint8_t> FromByteArray(const JavaObject& array) {
    std::vector<uint8_t> out;
    // A null array has to return here, since getLength throws for null in Java.
    if (!array) return out;
    JavaClass reflect(kReflectArray);
    const int32_t length = reflect.CallStatic<int32_t>("getLength", array);
    out.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        out.push_back(static_cast<uint8_t>(reflect.CallStatic<JavaObject>("get", array, i).Call<int32_t>("intValue")));
    return out;
}

}  // namespace Ostra::JavaArrays
