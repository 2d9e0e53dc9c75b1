// The binary forms of SerializeHelper: thin calls into the object graph codec.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/core/log/Log.h"
#include "framework/data/saves/SerializeHelper.h"

namespace Ostra {

// Returns false only when CheckWrite turns down the path or a null object. A write that fails
// later is raised as an exception.
bool SerializeHelper::SerializeBinary(const std::string& path, const Nrbf::Object* obj) {
    if (!CheckWrite(path, obj != nullptr, "SerializeBinary")) return false;
    std::vector<uint8_t> bytes = Nrbf::Write(*obj);
    // The string is only a container for bytes. Built from a range, it keeps its length even with
    // zero bytes inside.
    WriteText(path, std::string(bytes.begin(), bytes.end()));
    return true;
}

// Takes over the stream and closes it before returning, whether or not the read worked. A null
// stream ends in the same warning as a bad graph.
std::optional<Nrbf::Object> SerializeHelper::DeserializeBinary(
    std::unique_ptr<std::istream> stream) {
    std::optional<Nrbf::Object> root;
    if (stream) root = Nrbf::Read(*stream);
    stream.reset();
    if (!root) Log::w("DeserializeBinary Failed!");
    return root;
}

std::optional<Nrbf::Object> SerializeHelper::DeserializeBinary(const std::string& path) {
    if (path.empty()) {
        Log::w("DeserializeBinary Without Valid Path.");
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::w("DeserializeBinary File Not Exit.");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // A file that exists but cannot be opened is reported like one that cannot be decoded.
    std::optional<Nrbf::Object> root = in ? Nrbf::Read(in) : std::nullopt;
    if (!root) Log::w("DeserializeBinary Failed:{0}", path);
    return root;
}

}  // namespace Ostra
