#pragma once
// Invokes a callback inside an exception guard: true when it returned, false
// when an exception left it. The plain forms log the exception; the forms with
// an exception_ptr hand it back (null on success) and log nothing. Nothing is
// re-raised. An empty callback counts as one that threw.
#include <exception>
#include <functional>
#include <type_traits>

#include "framework/core/events/Run.h"

namespace Ostra {

class ERunner {
public:
    ERunner() = delete;

    static bool Run(const Ostra::Run<>& run);
    static bool Run(std::exception_ptr& e, const Ostra::Run<>& run);

    template <class T>
    static bool Run(const Ostra::Run<T>& run, std::type_identity_t<T> a) {
        return Logged([&] { run(std::forward<T>(a)); });
    }
    template <class T>
    static bool Run(std::exception_ptr& e, const Ostra::Run<T>& run, std::type_identity_t<T> a) {
        return Caught(e, [&] { run(std::forward<T>(a)); });
    }

    template <class T, class K>
    static bool Run(const Ostra::Run<T, K>& run, std::type_identity_t<T> a, std::type_identity_t<K> b) {
        return Logged([&] { run(std::forward<T>(a), std::forward<K>(b)); });
    }
    template <class T, class K>
    static bool Run(std::exception_ptr& e, const Ostra::Run<T, K>& run, std::type_identity_t<T> a,
                    std::type_identity_t<K> b) {
        return Caught(e, [&] { run(std::forward<T>(a), std::forward<K>(b)); });
    }

    // The standard three-argument callback.
    template <class T, class K, class V>
    static bool Run(const std::function<void(T, K, V)>& run, std::type_identity_t<T> a, std::type_identity_t<K> b,
                    std::type_identity_t<V> c) {
        return Logged([&] { run(std::forward<T>(a), std::forward<K>(b), std::forward<V>(c)); });
    }
    template <class T, class K, class V>
    static bool Run(std::exception_ptr& e, const std::function<void(T, K, V)>& run, std::type_identity_t<T> a,
                    std::type_identity_t<K> b, std::type_identity_t<V> c) {
        return Caught(e, [&] { run(std::forward<T>(a), std::forward<K>(b), std::forward<V>(c)); });
    }

private:
    static void Report(std::exception_ptr e);

    template <class F>
    static bool Logged(F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            Report(std::current_exception());
            return false;
        }
    }
    template <class F>
    static bool Caught(std::exception_ptr& e, F&& call) {
        try {
            call();
            e = nullptr;
            return true;
        } catch (...) {
            e = std::current_exception();
            return false;
        }
    }
};

}  // namespace Ostra
