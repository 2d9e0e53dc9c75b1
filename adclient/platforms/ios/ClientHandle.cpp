/*
 * Maps integer handles to clients through one process-wide table under a mutex. A callback enters
 * the entry of its handle, asks it for the client by type and exits. Freeing removes the entry,
 * clears its client and waits until no other thread is inside.
 */
#include "adclient/platforms/ios/ClientHandle.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace CorvaneAdSdk::Platforms::iOS {

struct ClientHandle::Entry {
    EventSource* client;
    const std::type_info* type;
    std::vector<std::thread::id> active;
    std::shared_ptr<Entry> self;  // kept while a callback is in it
};

namespace {
struct Table {
    std::mutex mutex;
    std::condition_variable left;
    std::map<intptr_t, std::shared_ptr<ClientHandle::Entry>> entries;
    intptr_t next = 1;
};
// Never deleted, so handles freed during static destruction still find the mutex.
Table& table() {
    static Table* t = new Table();
    return *t;
}
}  // namespace

ClientHandle::ClientHandle(EventSource& client, const std::type_info& type) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    value_ = t.next++;
    t.entries.emplace(value_, std::make_shared<Entry>(Entry{&client, &type, {}, nullptr}));
}

void ClientHandle::Free() {
    if (!value_) return;
    Table& t = table();
    std::unique_lock lock(t.mutex);
    auto it = t.entries.find(value_);
    std::shared_ptr<Entry> entry = it->second;
    t.entries.erase(it);
    value_ = 0;
    entry->client = nullptr;
    const auto self = std::this_thread::get_id();
    // The freeing thread's own visits do not count, or a callback freeing its handle would wait
    // for itself. With threads A and B inside and A freeing, the wait ends when B exits.
    t.left.wait(lock, [&] {
        return std::all_of(entry->active.begin(), entry->active.end(),
                           [&](std::thread::id id) { return id == self; });
    });
}

ClientHandle::Entry* ClientHandle::Enter(intptr_t handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(handle);
    if (it == t.entries.end()) return nullptr;
    Entry* entry = it->second.get();
    // The entry owns itself from first visit to last, because Free may drop the table's reference
    // while Exit still needs the raw pointer.
    if (entry->active.empty()) entry->self = it->second;
    entry->active.push_back(std::this_thread::get_id());
    return entry;
}

void ClientHandle::Exit(Entry* entry) {
    Table& t = table();
    std::shared_ptr<Entry> keep;
    {
        std::lock_guard lock(t.mutex);
        entry->active.erase(
            std::find(entry->active.begin(), entry->active.end(), std::this_thread::get_id()));
        if (entry->active.empty()) keep = std::move(entry->self);
    }
    t.left.notify_all();
}

EventSource* ClientHandle::ClientOf(Entry* entry, const std::type_info& type) {
    std::lock_guard lock(table().mutex);
    return *entry->type == type ? entry->client : nullptr;
}

}  // namespace CorvaneAdSdk::Platforms::iOS
