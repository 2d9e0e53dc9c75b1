/*
 * Keeps the settings as one JSON object in memory, read from disk on first use and written back by
 * Save. Each public call except FilePath locks the single store's mutex and then works through
 * Store, whose own methods take no lock and rely on the caller holding it. `loaded` makes the file
 * be read once until Reload, `dirty` lets Save skip needless writes, and `damagedInPlace` holds a
 * save back until the broken file is out of its way.
 */
#include "platform/io/StoredSettings.h"

#include <charconv>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/log/EngineLog.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace Hostrun {

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

struct Store {
    std::mutex mutex;
    Json values = Json::object();
    bool loaded = false;
    bool dirty = false;
    // The file read was damaged and is still where a save would replace it.
    bool damagedInPlace = false;

    void EnsureLoaded() {
        if (loaded) return;
        // Set before the read, so that a missing or damaged file counts as loaded too and is not
        // tried again on every call.
        loaded = true;
        dirty = false;
        damagedInPlace = false;
        values = Json::object();
        std::string path = StoredSettings::FilePath();
        Files::RemoveStaleTemporaries(path);
        auto text = Files::Read(path);
        if (!text) {
            std::error_code ec;
            // An absent file is an ordinary first run and logs nothing. symlink_status does not
            // follow links, so a link to nowhere counts as present and is moved aside.
            if (fs::symlink_status(path, ec).type() != fs::file_type::not_found)
                KeepDamaged(path, "cannot be read");
            return;
        }
        try {
            Json parsed = Json::parse(*text);
            // Sends valid JSON of another shape, such as an array, the same way as a parse error;
            // `values` is then still the empty object set above.
            if (!parsed.is_object()) throw std::runtime_error("not a JSON object");
            values = std::move(parsed);
        } catch (const std::exception& e) {
            KeepDamaged(path, e.what());
        }
    }

    // A damaged file is never overwritten before it is kept under a name of
    // its own; until then no save is written.
    void KeepDamaged(const std::string& path, const std::string& why) {
        std::string aside = Files::MoveAside(path);
        damagedInPlace = aside.empty();
        if (damagedInPlace)
            EngineLog::Write(LogKind::Error, "Stored settings " + path + " are damaged (" + why +
                                                 "); starting from defaults. The file could not be kept aside, "
                                                 "so it stays and no settings are saved over it");
        else
            EngineLog::Write(LogKind::Error, "Stored settings " + path + " are damaged (" + why +
                                                 "); starting from defaults, old file kept as " + aside);
    }

    // Moves a damaged file still in place aside; false while it cannot be.
    bool ClearTheWay(const std::string& path) {
        if (!damagedInPlace) return true;
        std::string aside = Files::MoveAside(path);
        if (aside.empty()) return false;
        damagedInPlace = false;
        EngineLog::Write(LogKind::Message, "Damaged stored settings kept as " + aside);
        return true;
    }

    const Json* Find(std::string_view key) {
        EnsureLoaded();
        auto it = values.find(key);
        // The pointer leads into `values`, so it holds only under the lock and until the next
        // change.
        return it == values.end() ? nullptr : &*it;
    }

    void Set(std::string_view key, Json v) {
        EnsureLoaded();
        values[std::string(key)] = std::move(v);
        dirty = true;
    }
};

// Formats the float as the shortest text that gives it back, then parses that text as a double:
// 0.99f becomes "0.99" and so 0.99, where a plain cast gives 0.9900000095. If a conversion fails,
// or the result does not narrow to the same float (as with NaN), the plain cast is returned.
double ShortestDouble(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double d = 0;
    if (ec == std::errc() && std::from_chars(text, end, d).ec == std::errc() && static_cast<float>(d) == value)
        return d;
    return value;
}

// Built on the first call, so use during another source file's static initialisation finds it
// ready.
Store& store() {
    static Store s;
    return s;
}
}  // namespace

std::string StoredSettings::FilePath() { return Paths::PersistentData() + "/settings.json"; }

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) {
    std::lock_guard lock(store().mutex);
    const Json* v = store().Find(key);
    return v && v->is_number_integer() ? v->get<int32_t>() : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
    std::lock_guard lock(store().mutex);
    const Json* v = store().Find(key);
    // A bare 2 in the file is an integer and gives the fallback; 2.0 is read as a float.
    return v && v->is_number_float() ? v->get<float>() : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(store().mutex);
    const Json* v = store().Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(store().mutex);
    store().Set(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(store().mutex);
    // Kept as a float even when whole, so that it reads back as a float, and
    // as the double of its shortest text, so that the file shows 0.99 for
    // 0.99f rather than the float's exact value.
    store().Set(key, Json(ShortestDouble(value)));
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(store().mutex);
    store().Set(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) {
    std::lock_guard lock(store().mutex);
    return store().Find(key) != nullptr;
}

void StoredSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(store().mutex);
    Store& s = store();
    s.EnsureLoaded();
    if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

void StoredSettings::DeleteAll() {
    std::lock_guard lock(store().mutex);
    Store& s = store();
    s.EnsureLoaded();
    s.values = Json::object();
    s.dirty = true;
}

bool StoredSettings::Save() {
    std::lock_guard lock(store().mutex);
    Store& s = store();
    // Every change loads first, so a store that is not loaded has nothing to write.
    if (!s.loaded || !s.dirty) return true;
    if (!s.ClearTheWay(FilePath())) {
        EngineLog::Write(LogKind::Error, "Stored settings not saved: the damaged file " + FilePath() +
                                             " could not be kept aside");
        return false;
    }
    std::string error;
    if (!Files::WriteAtomic(FilePath(), s.values.dump(1), &error)) {
        EngineLog::Write(LogKind::Error, "Stored settings not saved: " + error);
        return false;
    }
    // Cleared only once the file is written, so after a failure the next Save tries again.
    s.dirty = false;
    return true;
}

void StoredSettings::Reload() {
    std::lock_guard lock(store().mutex);
    store().loaded = false;
    store().EnsureLoaded();
}

}  // namespace Hostrun
