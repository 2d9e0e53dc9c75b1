/*
 * Answers questions about the device from values pinned by setters, then from the environment or
 * the host system. The string answers share Pinned and Pin, which take the State field to use as a
 * member pointer; language and platform do their own locking. One mutex guards the pinned values,
 * while the vibration count and the network state are atomics read without it. Locale names are
 * turned into languages by a table search that needs no state.
 */
#include "platform/device/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace Hostrun {

namespace {
// Indexed by the enum's number, so the order must match SystemLanguage exactly: Afrikaans is 0 and
// Unknown is 42, which makes 43 entries. A new language needs its name at the same position here.
constexpr std::array<std::string_view, 43> kNames = {
    "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian",  "Catalan",
    "Chinese",   "Czech",      "Danish",    "Dutch",      "English",    "Estonian",
    "Faroese",   "Finnish",    "French",    "German",     "Greek",      "Hebrew",
    "Hungarian", "Icelandic",  "Indonesian", "Italian",   "Japanese",   "Korean",
    "Latvian",   "Lithuanian", "Norwegian", "Polish",     "Portuguese", "Romanian",
    "Russian",   "SerboCroatian", "Slovak", "Slovenian",  "Spanish",    "Swedish",
    "Thai",      "Turkish",    "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown",
};

struct Code {
    std::string_view iso;
    SystemLanguage language;
};
// ISO 639-1 codes, with the old and regional ones the C library still uses.
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},   {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// An empty optional means "not pinned". That differs from a pinned empty string, which is returned
// as it is.
struct State {
    std::mutex mutex;
    std::optional<SystemLanguage> pinned;
    std::optional<std::string> applicationId;
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> model;
    std::optional<std::string> uniqueId;
    std::atomic<int> vibrations{0};
    std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
};
// Built on first use, so it is ready even for a call made while other globals are still being
// initialised.
State& state() {
    static State s;
    return s;
}
// Pinned value, else the environment variable, else `fallback()`.
template <class F>
std::string Pinned(const std::optional<std::string> State::*field, const char* env, F fallback) {
    {
        // The lock covers just the copy of the pinned value. It is released before the fallback
        // runs, so file and system calls do not hold up other threads.
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.*field) return *(s.*field);
    }
    // A variable that is set but empty counts as unset.
    const char* v = std::getenv(env);
    return v && *v ? std::string(v) : fallback();
}

void Pin(std::optional<std::string> State::*field, std::optional<std::string> value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.*field = std::move(value);
}

// Mixes the text byte by byte into the starting hash given. Reading bytes as unsigned char keeps
// those above 127 from being sign-extended into the upper bits, and the multiplication wraps at 64
// bits by design.
uint64_t Fnv1a(std::string_view text, uint64_t hash) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    return hash;
}

// Tries the first line of the machine id file, then the host name, then a fixed word. A file that
// is absent or starts with an empty line falls through to the host name.
std::string MachineSeed() {
    std::string id;
    if (std::ifstream in("/etc/machine-id"); in) std::getline(in, id);
    if (!id.empty()) return id;
    // One byte is held back from gethostname, so the zeroed buffer stays terminated even if a long
    // name is cut.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) return host;
    return "hostrun";
}
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // Compared as a signed number so that negative values are rejected before the cast to an
    // index.
    auto i = static_cast<int32_t>(language);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Encoding and modifier are cut first, then the region: "de_DE.UTF-8" becomes "de_DE", then
    // "de". With no separator, find_first_of gives npos and substr keeps the whole text.
    std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    std::string_view lang = name.substr(0, name.find_first_of("_-"));
    if (lang == "zh") {
        // Chinese is decided by what follows the language: "zh_TW" leaves "_TW", which holds a
        // traditional mark, while "zh_CN" and plain "zh" hold none and give the simplified form.
        std::string_view rest = name.substr(lang.size());
        for (std::string_view mark : {"TW", "HK", "MO", "Hant"})
            if (rest.find(mark) != std::string_view::npos) return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // The match is exact and case-sensitive, so "C", "POSIX" and an empty name end as Unknown.
    for (const Code& c : kCodes)
        if (c.iso == lang) return c.language;
    return SystemLanguage::Unknown;
}

SystemLanguage Device::systemLanguage() {
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (s.pinned) return *s.pinned;
    }
    // The first variable that is not empty decides, even when it names no language: LC_ALL=C with
    // LANG=de_DE gives Unknown, not German.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return SystemLanguageFromLocale(v);
    }
    return SystemLanguage::Unknown;
}

void Device::SetSystemLanguage(std::optional<SystemLanguage> language) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.pinned = language;
}

std::string Device::applicationIdentifier() {
    return Pinned(&State::applicationId, "HOSTRUN_APP_ID", [] { return std::string(); });
}

void Device::SetApplicationIdentifier(std::optional<std::string> identifier) {
    Pin(&State::applicationId, std::move(identifier));
}

RuntimePlatform Device::platform() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.platform.value_or(RuntimePlatform::LinuxPlayer);
}

void Device::SetPlatform(std::optional<RuntimePlatform> platform) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.platform = platform;
}

std::string Device::deviceModel() {
    return Pinned(&State::model, "HOSTRUN_DEVICE_MODEL", [] {
        // This runs only when neither a pinned model nor the environment gives one.
        utsname u{};
        if (::uname(&u) != 0) return std::string("Linux");
        return std::string(u.sysname) + " " + u.machine;
    });
}

void Device::SetDeviceModel(std::optional<std::string> model) { Pin(&State::model, std::move(model)); }

std::string Device::deviceUniqueIdentifier() {
    return Pinned(&State::uniqueId, "HOSTRUN_DEVICE_ID", [] {
        // The prefix goes into the hash with the seed, so the result differs from a plain hash of
        // the machine id.
        const std::string seed = "hostrun-device:" + MachineSeed();
        // Two 64-bit hashes of the same seed, from different starting values, give 16 digits each;
        // the 33rd char is the terminator. The zero padding in the format keeps the length at 32
        // when a hash starts with zeros.
        char hex[33];
        std::snprintf(hex, sizeof hex, "%016llx%016llx",
                      static_cast<unsigned long long>(Fnv1a(seed, 0xcbf29ce484222325ull)),
                      static_cast<unsigned long long>(Fnv1a(seed, 0x84222325cbf29ce4ull)));
        return std::string(hex);
    });
}

void Device::SetDeviceUniqueIdentifier(std::optional<std::string> identifier) {
    Pin(&State::uniqueId, std::move(identifier));
}

// Relaxed order is enough because the count stands alone and no other data is published through
// it.
void Device::Vibrate() { state().vibrations.fetch_add(1, std::memory_order_relaxed); }
int Device::vibrateCount() { return state().vibrations.load(std::memory_order_relaxed); }

NetworkReachability Device::internetReachability() { return state().reachability.load(); }
void Device::SetInternetReachability(NetworkReachability reachability) { state().reachability.store(reachability); }

}  // namespace Hostrun
