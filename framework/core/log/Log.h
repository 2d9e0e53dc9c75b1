#pragma once
// The one logging front end. Filters by one process-wide level before any
// formatting; writes to the engine log; callable from any thread.
//
// Warnings, errors and exceptions carry the stack of the code that logged
// them (log/StackText.h), at most MAX_STACK_FRAMES frames and MAX_STACK_CHARS
// characters; plain messages carry none.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Boxed.h"

namespace Ostra {

enum class LogLevel : int32_t { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };

class Log {
public:
    static constexpr size_t MAX_STACK_FRAMES = 10;
    static constexpr size_t MAX_STACK_CHARS = 2048;

    // Write-only on purpose: only the filters below read it.
    static void Level(LogLevel level) { s_Level.store(static_cast<int32_t>(level), std::memory_order_relaxed); }

    // With no arguments the text is written as it stands, braces and all;
    // with arguments "{0}", "{1:X8}", ... are replaced.
    template <class... A>
    static void i(std::string_view format, const A&... args) {
        if (Passes(LogLevel::Normal)) Emit(LogLevel::Normal, format, Box(args...));
    }
    // Any other value: its text, as a format argument prints it.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view> &&
                 std::is_constructible_v<Hostrun::Boxed, const T&>)
    static void i(const T& message) {
        if (Passes(LogLevel::Normal)) Emit(LogLevel::Normal, Hostrun::Boxed(message).ToString(), {});
    }
    template <class... A>
    static void w(std::string_view format, const A&... args) {
        if (Passes(LogLevel::Warning)) Emit(LogLevel::Warning, format, Box(args...));
    }
    template <class... A>
    static void e(std::string_view format, const A&... args) {
        if (Passes(LogLevel::Error)) Emit(LogLevel::Error, format, Box(args...));
    }
    // The exception form: written from level Exception up.
    static void e(const std::exception& ex);
    static void e(std::exception_ptr ex);

    static bool Passes(LogLevel needed) {
        return s_Level.load(std::memory_order_relaxed) >= static_cast<int32_t>(needed);
    }

private:
    template <class... A>
    static auto Box(const A&... args) {
        return std::array<Hostrun::Boxed, sizeof...(A)>{Hostrun::Boxed(args)...};
    }
    static void Emit(LogLevel kind, std::string_view format, std::span<const Hostrun::Boxed> args);
    // Where the entry was logged, without this class's own frames; none for
    // plain messages.
    static std::string StackOf(LogLevel kind);

    static inline std::atomic<int32_t> s_Level{static_cast<int32_t>(LogLevel::Normal)};
};

}  // namespace Ostra
