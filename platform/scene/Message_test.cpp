// Messages by name to the behaviours of a scenit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/EngineLog.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Message.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Hostrun {
namespace {

// Takes exactly one name, set by the test, and keeps the numbers it was sent.
struct Receiver : Behaviour, IMessageReceiver {
    std::string takes;
    std::vector<int> heard;
    bool OnMessage(std::string_view name, const Boxed& arg) override {
        if (name != takes) return false;
        // The argument is unboxed only after the name has matched, so its type matters only for
        // messages this receiver takes.
        heard.push_back(arg.As<int32_t>());
        return true;
    }
};

TEST(SendMessageTest, EveryReceiverOfTheScenitIsOfferedItAndNoneTakingItIsAnErrorWhenOneIsRequired) {
    World world;
    std::vector<std::string> errors;
    const int id = EngineLog::AddListener([&](const LogEntry& e) {
        if (e.kind == LogKind::Error) errors.push_back(e.text);
    });
    Scenit* s = Scenit::Create("Target");
    Receiver* a = s->AddBehaviour<Receiver>();
    Receiver* b = s->AddBehaviour<Receiver>();
    a->takes = "Hit";
    b->takes = "Hit";
    // Both must hear it: SendMessage goes on to the later receivers after one has taken the
    // message.
    EXPECT_TRUE(SendMessage(*s, "Hit", Boxed(3)));
    EXPECT_EQ(a->heard, std::vector<int>{3});
    EXPECT_EQ(b->heard, std::vector<int>{3});
    EXPECT_TRUE(errors.empty());

    EXPECT_FALSE(SendMessage(*s, "Heal", Boxed(1), SendMessageOptions::DontRequireReceiver));
    EXPECT_TRUE(errors.empty());
    // The same unanswered message as before, now with the default option, so the difference is one
    // logged error; the result is false both times.
    EXPECT_FALSE(SendMessage(*s, "Heal", Boxed(1)));
    EXPECT_EQ(errors, std::vector<std::string>{"SendMessage Heal has no receiver!"});
    // The listener refers to the local `errors`, so it must go first.
    EngineLog::RemoveListener(id);
}

}  // namespace
}  // namespace Hostrun
