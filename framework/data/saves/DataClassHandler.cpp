/*
 * Derives a save file's name and folder from a C++ type, and moves damaged files out of the way.
 * The type becomes a dotted full name and, when encrypted, the decimal hash of it, so renaming a
 * class or its namespace changes the file it is looked for in. When a move fails, SetAside logs
 * and returns false so that loading can go on, while ClearTheWay throws so that the save stops
 * before writing.
 */
#include "framework/data/saves/DataClassHandler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "framework/core/files/FilePath.h"
#include "platform/io/Files.h"

namespace Ostra {

int32_t DataClassFiles::NameHash(std::string_view text) {
    // The multiplication must wrap modulo 2^32, which unsigned arithmetic guarantees.
    uint32_t h = 2166136261u;
    // Bytes are taken as unsigned; a sign-extended byte above 127 would change the upper bits too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::string DataClassFiles::FullName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The view may point into the demangled buffer, so that is freed only after the loop.
    const std::string_view cpp = status == 0 && demangled ? demangled : type.name();
    std::string name;
    for (size_t at = 0; at < cpp.size(); ++at) {
        if (cpp.compare(at, 2, "::") == 0) {
            name += '.';
            ++at;
        } else {
            name += cpp[at];
        }
    }
    std::free(demangled);
    return name;
}

std::string DataClassFiles::FileName(const std::type_info& type, bool encrypt) {
    std::string full = FullName(type);
    return encrypt ? std::to_string(NameHash(full)) : full;
}

std::string DataClassFiles::SaveFolder() {
    // persistentDataPath ends with "/", so the folder text holds "//": the
    // file system reads it as one separator.
    std::string folder = FilePath::persistentDataPath() + "/cache/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::e("Save folder {0} not created: {1}", folder, ec.message());
    return folder;
}

bool DataClassFiles::SetAside(const std::string& path, std::string_view reason) {
    std::string aside = Hostrun::Files::MoveAside(path);
    if (aside.empty()) {
        Log::e("Save file {0} cannot be loaded ({1}) and could not be moved aside; it stays and nothing is saved "
               "over it",
               path, reason);
        return false;
    }
    Log::e("Save file {0} cannot be loaded ({1}); kept as {2}", path, reason, aside);
    return true;
}

void DataClassFiles::ClearTheWay(const std::string& path) {
    std::string aside = Hostrun::Files::MoveAside(path);
    if (aside.empty())
        throw std::runtime_error("save file not written: the damaged file " + path + " could not be moved aside");
    Log::i("Damaged save file kept as {0}", aside);
}

}  // namespace Ostra
