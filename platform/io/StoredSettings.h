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
    // Writes the file if anything changed since the last write.
    static bool Save();
    // Drops what is in memory and reads the file of the current persistent
    // folder again. A damaged file is moved aside and reads as empty.
    static void Reload();
    static std::string FilePath();
};

}  // namespace Hostrun
