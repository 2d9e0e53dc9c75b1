/*
 * Registers each process client slot as it is constructed, so that one call can empty them
 * together. The list keeps raw pointers and slots are not removed on destruction, so a slot must
 * last as long as the process.
 */
#include "adclient/api/ProcessClient.h"

#include <vector>

namespace CorvaneAdSdk {

namespace {
struct Slots {
    std::mutex mutex;
    std::vector<detail::ProcessClientSlot*> all;
};
// Being local to the function, the list exists before the first slot is added, whichever file
// constructs it.
Slots& slots() {
    static Slots s;
    return s;
}
}  // namespace

detail::ProcessClientSlot::ProcessClientSlot() {
    std::lock_guard lock(slots().mutex);
    slots().all.push_back(this);
}

void ForgetProcessClients() {
    std::lock_guard lock(slots().mutex);
    for (detail::ProcessClientSlot* slot : slots().all) slot->Forget();
}

}  // namespace CorvaneAdSdk
