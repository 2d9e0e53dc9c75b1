#pragma once
// A client made on first use and kept for the life of the process: what the
// static entry points and the process-wide bridge clients hold. Making it
// happens once, under a lock; reads after that copy the pointer. A make that
// throws leaves the slot empty, so the next use tries again.
#include <functional>
#include <memory>
#include <mutex>

#include "adclient/events/SharedSlot.h"

namespace CorvaneAdSdk {

namespace detail {
class ProcessClientSlot {
  public:
    virtual void Forget() = 0;

  protected:
    ProcessClientSlot();
    ~ProcessClientSlot() = default;
};
}  // namespace detail

template <class T>
class ProcessClient final : detail::ProcessClientSlot {
  public:
    explicit ProcessClient(std::function<std::shared_ptr<T>()> make) : make_(std::move(make)) {}

    std::shared_ptr<T> Get() {
        if (auto client = client_.load()) return client;
        std::lock_guard lock(mutex_);
        auto client = client_.load();
        if (!client) {
            client = make_();
            client_.store(client);
        }
        return client;
    }

  private:
    void Forget() override { client_.store(nullptr); }

    std::function<std::shared_ptr<T>()> make_;
    std::mutex mutex_;
    SharedSlot<T> client_;
};

// Tests only, with no other thread using the client: every process client
// is made again on its next use (after a test changed the platform or reset
// the Java stand-in).
void ForgetProcessClients();

}  // namespace CorvaneAdSdk
