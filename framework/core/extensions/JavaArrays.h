#pragma once
// Arrays across the Java bridge, which carries single values only: Java
// arrays made and read through java.lang.reflect.Array, with the element
// kinds boxed (java.lang.Long for long[], java.lang.Integer per byte of a
// byte[]). A Java failure comes back as the bridge's JavaException. Any
// thread.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/java/Java.h"

namespace Ostra::JavaArrays {

Hostrun::JavaObject ToStringArray(std::span<const std::string> values);
Hostrun::JavaObject ToLongArray(std::span<const int64_t> values);
Hostrun::JavaObject ToByteArray(std::span<const uint8_t> bytes);
// Empty for Java's null.
std::vector<uint8_t> FromByteArray(const Hostrun::JavaObject& array);

}  // namespace Ostra::JavaArrays
