#pragma once
// The handle a receiving iOS client gives the native side so that a plain
// callback function finds its client again: the native side passes it back
// as the first argument of every callback. A handle resolves to its client
// until it is freed; Free waits for callbacks in flight on other threads,
// so a client that frees its handle first is never called half destroyed.
// A callback may free its own handle. Safe from any thread.
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "adclient/events/Event.h"

namespace CorvaneAdSdk::Platforms::iOS {

class ClientHandle {
  public:
    // `type` is the client's own class, the one callbacks ask for.
    ClientHandle(EventSource& client, const std::type_info& type);
    ~ClientHandle() { Free(); }
    ClientHandle(const ClientHandle&) = delete;
    ClientHandle& operator=(const ClientHandle&) = delete;

    // Never 0 while held; 0 once freed.
    intptr_t value() const { return value_; }
    void Free();

    // Runs `use` with the handle's client when it is one of class T; false
    // (and nothing run) for a freed or unknown handle or another class. The
    // class is the one registered, so a client on its way out is never read
    // for its type.
    template <class T, class Use>
    static bool With(intptr_t handle, Use&& use) {
        Entry* entry = Enter(handle);
        if (!entry) return false;
        struct Leave {
            Entry* entry;
            ~Leave() { Exit(entry); }
        } leave{entry};
        EventSource* client = ClientOf(entry, typeid(T));
        if (!client) return false;
        use(*static_cast<T*>(client));
        return true;
    }

    struct Entry;

  private:
    static Entry* Enter(intptr_t handle);
    static void Exit(Entry* entry);
    static EventSource* ClientOf(Entry* entry, const std::type_info& type);

    intptr_t value_ = 0;
};

}  // namespace CorvaneAdSdk::Platforms::iOS
