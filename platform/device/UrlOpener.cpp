/*
 * Records every requested address, then starts the opener process for web addresses and leaves a
 * detached thread to reap it. The opener's name and the record are shared between threads under
 * one mutex, held just long enough to copy or change them, never while logging or starting a
 * process.
 */
#include "platform/device/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/log/EngineLog.h"
#include "platform/text/Text.h"

extern char** environ;

namespace Hostrun {

namespace {

// Guards both variables below. It is not recursive, so Open must release it before calling
// program(), which locks it again.
std::mutex s_Lock;
std::optional<std::string> s_Program;
std::vector<std::string> s_Requested;

// `prefix` must already be lowercase, as only `text` is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Text::AsciiToLower(std::string(text.substr(0, prefix.size()))) == prefix;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

std::string UrlOpener::program() {
    std::lock_guard lock(s_Lock);
    return s_Program.value_or(std::string(kDefaultProgram));
}

void UrlOpener::SetProgram(std::optional<std::string> program) {
    std::lock_guard lock(s_Lock);
    s_Program = std::move(program);
}

std::vector<std::string> UrlOpener::requested() {
    std::lock_guard lock(s_Lock);
    return s_Requested;
}

void UrlOpener::ClearRequested() {
    std::lock_guard lock(s_Lock);
    s_Requested.clear();
}

bool UrlOpener::Open(std::string_view url) {
    {
        std::lock_guard lock(s_Lock);
        s_Requested.emplace_back(url);
    }
    if (!IsWebAddress(url)) {
        EngineLog::Write(LogKind::Warning, "UrlOpener: not a web address, not opened: " + std::string(url));
        return false;
    }
    std::string opener = program();
    std::string address(url);
    // posix_spawnp wants writable, null-terminated strings, which a string_view does not promise;
    // the two local copies provide them.
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, so errno is not consulted.
    const int error = ::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        EngineLog::Write(LogKind::Warning, "UrlOpener: " + opener + " did not start: " + std::strerror(error));
        return false;
    }
    // Collected when it ends, so that no finished opener lingers.
    std::thread([pid] {
        // A signal only interrupts the wait, so it is repeated; another error ends the thread.
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Hostrun
