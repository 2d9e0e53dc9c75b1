/*
 * Decides where the game's data and package file are, and judges whether a relative path stays
 * within its folder. Init takes the locations from the environment and lets command-line options
 * override them; the setters replace them later. The data folder is created when it is first asked
 * for, and one mutex guards the shared state.
 */
#include "platform/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Hostrun::Paths {

namespace {
struct State {
    std::mutex mutex;
    std::string gameName = "tambro";
    std::string persistent;
    std::string package;
    bool persistentMade = false;
};
// Built on the first call, so it also works during the start-up of other static objects.
State& state() {
    static State s;
    return s;
}

// An unset variable and an empty one look the same, so both fall through to the next choice.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The first variable that is set wins. HOSTRUN_DATA_DIR is the folder itself; the other choices
// add the game's name.
std::string DefaultPersistent(const std::string& game) {
    if (auto dir = Env("HOSTRUN_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/" + game;
    if (auto home = Env("HOME"); !home.empty()) return home + "/.local/share/" + game;
    return (std::filesystem::temp_directory_path() / game).string();
}

// "/data//" becomes "/data", while "/" alone stays.
std::string StripSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}
}  // namespace

void Init(std::string_view gameName, int argc, const char* const* argv) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.gameName = gameName;
    s.persistent = StripSlash(DefaultPersistent(s.gameName));
    s.persistentMade = false;
    // Unlike the data folder, the package keeps its earlier value when nothing names a new one.
    if (auto pkg = Env("HOSTRUN_PACKAGE"); !pkg.empty()) s.package = pkg;
    // Starts behind the program's name; of repeated options the last wins. 11 and 10 are the
    // lengths of the two prefixes.
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--data-dir=")) s.persistent = StripSlash(std::string(a.substr(11)));
        if (a.starts_with("--package=")) s.package = a.substr(10);
    }
}

std::string PersistentData() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Covers a call before Init and a folder set to an empty text.
    if (s.persistent.empty()) s.persistent = StripSlash(DefaultPersistent(s.gameName));
    if (!s.persistentMade) {
        std::error_code ec;
        std::filesystem::create_directories(s.persistent, ec);
        s.persistentMade = true;
    }
    return s.persistent;
}

void SetPersistentData(std::string folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.persistent = StripSlash(std::move(folder));
    // The new folder has yet to be created, at the next PersistentData.
    s.persistentMade = false;
}

std::string PackageFile() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.package;
}

void SetPackageFile(std::string file) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.package = std::move(file);
}

// Works on the text alone and compares whole parts: "a/../b" is refused although it would stay
// inside, while "a..b" passes. Empty and absolute paths are refused.
bool IsConfined(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    while (!path.empty()) {
        size_t slash = path.find('/');
        if (path.substr(0, slash) == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace Hostrun::Paths
