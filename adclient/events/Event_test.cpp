/*
 * Checks the handler list's promises: calling order, removal, lazy argument building, changes
 * during a raise, passing on, and adding from several threads. Most tests add recording handlers
 * to a Source, raise its event and compare what Calls collected. Senders and arguments are
 * compared by address, which shows that the very same objects arrive rather than equal copies.
 */
#include "adclient/events/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace CorvaneAdSdk {
namespace {

struct Args {
    int n = 0;
};

struct Source : EventSource {
    Event<Args> OnSomething;
};

// Who was called, in order, with which sender and argument object.
struct Calls {
    std::vector<std::string> names;
    std::vector<const EventSource*> senders;
    std::vector<const Args*> args;
    EventHandler<Args> Handler(std::string name) {
        // The handler writes through `this`, so the Calls object must stay in place and alive for
        // as long as events are raised.
        return [this, name](const EventSource& sender, const std::shared_ptr<Args>& a) {
            names.push_back(name);
            senders.push_back(&sender);
            args.push_back(a.get());
        };
    }
};

TEST(AdClientEventTest, HandlersRunInTheOrderOfAddingWithTheSenderAndOneArgumentObject) {
    Source source;
    Calls calls;
    source.OnSomething.Add(calls.Handler("a"));
    source.OnSomething.Add(calls.Handler("b"));
    auto args = std::make_shared<Args>();
    source.OnSomething.Raise(source, args);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(calls.senders, (std::vector<const EventSource*>{&source, &source}));
    EXPECT_EQ(calls.args, (std::vector<const Args*>{args.get(), args.get()}));
}

TEST(AdClientEventTest, RemoveTakesOutTheLastEqualHandlerAndIgnoresAnAbsentOne) {
    Source source;
    Calls calls;
    auto a = calls.Handler("a"), b = calls.Handler("b");
    source.OnSomething.Add(a);
    source.OnSomething.Add(b);
    source.OnSomething.Add(a);
    source.OnSomething.Remove(calls.Handler("never added"));
    // The list is a, b, a here. Taking out the last a leaves a, b, while taking out the first
    // would leave b, a, so the recorded order tells the two apart.
    source.OnSomething.Remove(a);
    source.OnSomething.Raise(source, std::make_shared<Args>());
    EXPECT_EQ(calls.names, (std::vector<std::string>{"a", "b"}));
    source.OnSomething.Remove(a);
    source.OnSomething.Remove(b);
    EXPECT_TRUE(source.OnSomething.empty());
}

TEST(AdClientEventTest, ARaiseWithoutHandlersBuildsNothingAndReachesNoLaterHandler) {
    Source source;
    int built = 0;
    auto make = [&] {
        ++built;
        return std::make_shared<Args>();
    };
    // With an empty list RaiseWith returns before calling `make`, so the counter stays at 0; the
    // raise after Add brings it to 1.
    source.OnSomething.RaiseWith(source, make);
    EXPECT_EQ(built, 0);
    Calls calls;
    source.OnSomething.Add(calls.Handler("late"));
    EXPECT_TRUE(calls.names.empty());
    source.OnSomething.RaiseWith(source, make);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(calls.names, std::vector<std::string>{"late"});
}

TEST(AdClientEventTest, ChangesDuringARaiseCountFromTheNextRaise) {
    Source source;
    Calls calls;
    auto second = calls.Handler("second");
    EventHandler<Args> first = [&](const EventSource&, const std::shared_ptr<Args>&) {
        calls.names.push_back("first");
        // The running raise holds the list first, second, so second is still called although the
        // installed list becomes first, added.
        source.OnSomething.Remove(second);
        source.OnSomething.Add(calls.Handler("added"));
    };
    source.OnSomething.Add(first);
    source.OnSomething.Add(second);
    source.OnSomething.Raise(source, std::make_shared<Args>());
    EXPECT_EQ(calls.names, (std::vector<std::string>{"first", "second"}));
    calls.names.clear();
    // Without this, first would run again in the next raise and add one more handler; now the list
    // holds just added.
    source.OnSomething.Remove(first);
    source.OnSomething.Raise(source, std::make_shared<Args>());
    EXPECT_EQ(calls.names, std::vector<std::string>{"added"});
}

TEST(AdClientEventTest, PassOnRaisesTheSameArgumentObjectWithTheOtherSender) {
    Source client, object;
    // The handler keeps references to `object` and its event, so client may raise only while
    // object lives.
    client.OnSomething.Add(object.OnSomething.PassOnFrom(object));
    Calls calls;
    object.OnSomething.Add(calls.Handler("subscriber"));
    auto args = std::make_shared<Args>();
    client.OnSomething.Raise(client, args);
    EXPECT_EQ(calls.senders, std::vector<const EventSource*>{&object});
    EXPECT_EQ(calls.args, std::vector<const Args*>{args.get()});
}

// Handlers added on one thread while another raises: none is lost.
TEST(AdClientEventThreadedTest, AddingWhileAnotherThreadRaisesLosesNoHandler) {
    Source source;
    constexpr int kAdders = 4, kEach = 200;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::thread raiser([&] {
        while (!stop) source.OnSomething.Raise(source, std::make_shared<Args>());
    });
    std::vector<std::thread> adders;
    for (int t = 0; t < kAdders; ++t)
        adders.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                source.OnSomething.Add(
                    [&](const EventSource&, const std::shared_ptr<Args>&) { ++calls; });
        });
    // The adders finish while the raiser still runs, so every Add competes with raises. The raiser
    // is joined before the counter is reset, or a late raise could still increment it.
    for (std::thread& t : adders) t.join();
    stop = true;
    raiser.join();
    calls = 0;
    // One raise calls each handler in the final list once, so 4 adders with 200 handlers each must
    // give 800; an Add overwritten by another thread's would lower the count.
    source.OnSomething.Raise(source, std::make_shared<Args>());
    EXPECT_EQ(calls.load(), kAdders * kEach);
}

}  // namespace
}  // namespace CorvaneAdSdk
