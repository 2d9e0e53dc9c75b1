#pragma once
// A shared pointer that threads read and replace as one value: a load takes
// a reference to what is there, a compare-and-swap installs a new value only
// when the slot still holds the one its caller read. The exchange itself
// sits behind a mutex held for a pointer copy, never across a call:
// libstdc++ 12's std::atomic<std::shared_ptr> releases its internal lock
// with relaxed ordering after a load, a race that ThreadSanitizer reports.
#include <memory>
#include <mutex>
#include <utility>

namespace CorvaneAdSdk {

template <class T>
class SharedSlot {
  public:
    SharedSlot() = default;
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::shared_ptr<T> value) {
        std::shared_ptr<T> old;
        std::lock_guard lock(mutex_);
        old = std::exchange(value_, std::move(value));
    }
    // Installs `desired` when the slot holds `expected`; otherwise reads the
    // slot into `expected` and answers false. The value a store or swap
    // replaces is let go outside the lock.
    bool compare_exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::unique_lock lock(mutex_);
        if (value_ != expected) {
            expected = value_;
            return false;
        }
        std::shared_ptr<T> old = std::exchange(value_, std::move(desired));
        lock.unlock();
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace CorvaneAdSdk
