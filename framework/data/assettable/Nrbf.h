#pragma once
// The binary object graph of the asset table's package files: the remoting
// binary format (MS-NRBF) that .NET's BinaryFormatter writes, for exactly the
// classes a package file holds: "Ostra.AssetDataPackage+SerializeData",
// "Ostra.ABUnit" and "Ostra.AssetData".
//
// The reader is strict and bounded, since the files come from downloads:
// every record kind other than the ones these classes need, any other class or
// member layout, a truncated stream, a bad length, a dangling or mistyped
// reference and bytes after the end record are refused (logged as errors).
// Null bundles or assets inside the arrays are refused too; null texts read as
// empty and a null dependency list as none.
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "framework/data/assettable/ABUnit.h"
#include "framework/data/assettable/AssetDataPackage.h"

namespace Ostra::Nrbf {

// A root object the format can hold here.
using Object = std::variant<AssetDataPackage::SerializeData, ABUnit, AssetData>;

// Longest stream read.
inline constexpr size_t kMaxStreamBytes = size_t{64} << 20;
// The code library the writer names.
inline constexpr std::string_view kLibraryName =
    "Ostra, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The root of one object graph; nothing, with the reason logged and put in
// `error`, when the bytes are not such a graph.
std::optional<Object> Read(std::span<const uint8_t> bytes, std::string* error = nullptr);
// Reads the stream to its end first (at most kMaxStreamBytes).
std::optional<Object> Read(std::istream& in, std::string* error = nullptr);

// The graph as BinaryFormatter would write it: texts written once and
// referenced after, a bundle without dependencies with a null list.
std::vector<uint8_t> Write(const Object& root);

}  // namespace Ostra::Nrbf
