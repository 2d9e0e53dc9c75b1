#pragma once
// For tests only: a German locale (',' as decimal point, day-first dates), so
// that tests can show a change of the process locale changes nothing. Uses an
// installed one, else compiles one once with localedef into a cache folder
// that LOCPATH then points at. Empty when neither works.
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <locale.h>
#include <unistd.h>

// glibc's newlocale leaks the LOCPATH search list it builds on every call
// while LOCPATH is set, which only these tests do.
extern "C" inline __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

namespace Hostrun::TestSupport {

inline std::string GermanLocale() {
    static const std::string name = [] {
        for (const char* n : {"de_DE.UTF-8", "de_DE.utf8"})
            if (locale_t l = newlocale(LC_ALL_MASK, n, nullptr)) {
                freelocale(l);
                return std::string(n);
            }
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path cache = fs::temp_directory_path(ec) / ("ostra-test-locales-" + std::to_string(getuid()));
        fs::path ready = cache / "de_DE.UTF-8";
        if (!fs::exists(ready / "LC_TIME", ec)) {
            fs::path work = cache / ("tmp-" + std::to_string(getpid()));
            fs::create_directories(work, ec);
            std::string cmd = "localedef -i de_DE -f UTF-8 '" + (work / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0) fs::rename(work / "de_DE.UTF-8", ready, ec);  // another may have won
            fs::remove_all(work, ec);
        }
        if (!fs::exists(ready / "LC_TIME", ec)) return std::string();
        setenv("LOCPATH", cache.c_str(), 1);
        if (locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
            freelocale(l);
            return std::string("de_DE.UTF-8");
        }
        return std::string();
    }();
    return name;
}

// Makes `name` the calling thread's locale and the environment's culture
// (LC_ALL) for one scope. The thread locale rather than setlocale, which leaks
// inside glibc when LOCPATH is set.
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name) {
        const char* env = std::getenv("LC_ALL");
        hadEnv_ = env != nullptr;
        if (env) oldEnv_ = env;
        setenv("LC_ALL", name.c_str(), 1);
        locale_ = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
        if (locale_) previous_ = uselocale(locale_);
    }
    ~ScopedLocale() {
        if (locale_) {
            uselocale(previous_);
            freelocale(locale_);
        }
        if (hadEnv_)
            setenv("LC_ALL", oldEnv_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
    std::string oldEnv_;
    bool hadEnv_ = false;
};

}  // namespace Hostrun::TestSupport
