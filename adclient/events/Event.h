#pragma once
// The events of the ad network client: lists of handlers that the SDK's
// threads raise while the main thread adds and removes handlers.
//
// Adding and removing build a new list and install it with a
// compare-and-swap, retried until no other thread changed it in between; a
// raise calls the handlers of the one list it read, in the order of adding,
// with the raising object as sender and the argument object as it came. So a
// handler added or removed during a raise counts from the next raise, and an
// event raised with no handler reaches nobody, now or later. Nothing hands
// the call to another thread: handlers run on the raising thread, and a
// handler that throws stops the raise and goes back to the raiser.
#include <memory>
#include <utility>
#include <vector>

#include "adclient/events/SharedSlot.h"
#include "platform/scene/Delegate.h"

namespace CorvaneAdSdk {

// Whatever raises events: the format objects, the tracker and their clients.
class EventSource {
  public:
    virtual ~EventSource() = default;
};

template <class Args>
using EventHandler =
    Hostrun::Delegate<void(const EventSource& sender, const std::shared_ptr<Args>& args)>;

template <class Args>
class Event {
  public:
    using Argument = Args;
    using Handler = EventHandler<Args>;
    using List = std::vector<Handler>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler changes nothing.
    void Add(Handler handler) {
        if (!handler) return;
        Replace([&](List& list) {
            list.push_back(handler);
            return true;
        });
    }
    // Takes out the last handler equal to this one; an absent one is ignored.
    void Remove(const Handler& handler) {
        Replace([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it == handler) {
                    list.erase(std::next(it).base());
                    return true;
                }
            return false;
        });
    }

    bool empty() const {
        auto list = handlers_.load();
        return !list || list->empty();
    }

    // Builds the argument object with `make` only when there is a handler to
    // get it.
    template <class Make>
    void RaiseWith(const EventSource& sender, Make&& make) const {
        std::shared_ptr<const List> list = handlers_.load();
        if (!list || list->empty()) return;
        const std::shared_ptr<Args> args = make();
        for (const Handler& h : *list) h(sender, args);
    }
    void Raise(const EventSource& sender, const std::shared_ptr<Args>& args) const {
        RaiseWith(sender, [&] { return args; });
    }

    // A handler that raises this event with another sender: how a format
    // object or the tracker passes its client's events on.
    Handler PassOnFrom(const EventSource& sender) const {
        return [this, &sender](const EventSource&, const std::shared_ptr<Args>& args) {
            Raise(sender, args);
        };
    }

  private:
    template <class Change>
    void Replace(Change change) {
        std::shared_ptr<const List> seen = handlers_.load();
        while (true) {
            auto next = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
            if (!change(*next)) return;
            if (handlers_.compare_exchange(seen, std::shared_ptr<const List>(std::move(next))))
                return;
        }
    }

    SharedSlot<const List> handlers_;
};

}  // namespace CorvaneAdSdk
