#pragma once
// Opening a web address in the desktop's browser: the opener program
// (xdg-open unless set otherwise) starts with the address as its one
// argument, never through a shell, and only for http and https addresses.
// What a caller must know: Open returns once the opener has started, without
// waiting for it; a thread of its own collects it when it exits. Every
// address asked is recorded, opened or not, so that tests read what the
// program asked to open. Any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Hostrun {

class UrlOpener {
public:
    UrlOpener() = delete;

    static constexpr std::string_view kDefaultProgram = "xdg-open";

    // "http://" or "https://", in any case, and something after it.
    static bool IsWebAddress(std::string_view url);
    // False, with a warning in the engine log, for an address of another
    // kind or when the opener cannot start.
    static bool Open(std::string_view url);

    // The opener: a program name looked up on PATH, or a path. nullopt puts
    // the default back.
    static std::string program();
    static void SetProgram(std::optional<std::string> program);

    // Every address Open was asked, in order.
    static std::vector<std::string> requested();
    static void ClearRequested();
};

}  // namespace Hostrun
