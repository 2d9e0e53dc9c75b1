#pragma once
// Stored settings: integers, floats and texts by key, kept in one JSON file
// ("settings.json" in the persistent data folder) written on Save and at quit.
// Safe to call from any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace Hostrun {

class StoredSettings {
public:
    // A value of another type under the key counts as absent.
    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file if anything changed since the last write. False, with
    // an error logged, when it could not be written, or when a damaged file
    // is in the way that could not be kept aside yet (it is never replaced).
    static bool Save();
    // Drops what is in memory and reads the file of the current persistent
    // folder again, removing what interrupted writes left beside it. A
    // damaged or unreadable file is moved aside (Files::MoveAside) and reads
    // as empty.
    static void Reload();
    static std::string FilePath();
};

}  // namespace Hostrun
