/*
 * Checks how RegexHelper registers producers and replaces markers, using lambdas with fixed texts
 * as producers; the last test listens to the engine log to catch the warning.
 */
#include "framework/core/parse/RegexHelper.h"

#include <gtest/gtest.h>

#include "platform/log/EngineLog.h"

namespace Ostra {
namespace {

TEST(RegexHelper, ReplacesRegisteredMarkers) {
    RegexHelper h;
    EXPECT_EQ(h.ProcessString("Hi <name>, <name>!"), "Hi <name>, <name>!");
    int calls = 0;
    h.RegisterKeyProcess("<name>", [&] {
        ++calls;
        return std::string("Ann");
    });
    h.RegisterKeyProcess("<n>", [] { return std::string("3"); });
    // Both occurrences go in the first step; the second match finds nothing left.
    EXPECT_EQ(h.ProcessString("Hi <name>, <name>! <n> <other>"), "Hi Ann, Ann! 3 <other>");
    // The producer runs once per match, before the buffer is searched, so two occurrences cost two
    // calls.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(h.Key2Value("<n>"), "3");
    EXPECT_EQ(h.Key2Value("<x>"), "<x>");
    EXPECT_EQ(h.ProcessString(""), "");

    h.UnRegisterKeyProcess("<n>");
    EXPECT_EQ(h.ProcessString("<n>"), "<n>");
    h.RemoveAllKeyProcess();
    EXPECT_EQ(h.ProcessString("<name>"), "<name>");
}

TEST(RegexHelper, MarkerStopsBeforeTheNextOpeningBracket) {
    RegexHelper h;
    h.RegisterKeyProcess("<a>", [] { return std::string("A"); });
    h.RegisterKeyProcess("<b> c>", [] { return std::string("B"); });
    // The first '<' is followed by another and cannot start a marker. The pattern is greedy up to
    // the next '<', so the second marker runs to the last '>' and is "<b> c>", not "<b>".
    EXPECT_EQ(h.ProcessString("<<a> <b> c>"), "<A B");
}

TEST(RegexHelper, SecondRegistrationKeepsTheFirstAndWarns) {
    std::vector<std::string> warnings;
    Hostrun::EngineLog::SetEcho(false);
    int id = Hostrun::EngineLog::AddListener([&](const Hostrun::LogEntry& e) {
        if (e.kind == Hostrun::LogKind::Warning) warnings.push_back(e.text);
    });
    RegexHelper h;
    h.RegisterKeyProcess("<k>", [] { return std::string("1"); });
    h.RegisterKeyProcess("<k>", [] { return std::string("2"); });
    // The listener refers to the local warnings, so it has to go before the test ends.
    Hostrun::EngineLog::RemoveListener(id);
    Hostrun::EngineLog::SetEcho(true);
    EXPECT_EQ(h.Key2Value("<k>"), "1");
    EXPECT_EQ(warnings, std::vector<std::string>{"Already Register Key Process:<k>"});
}

}  // namespace
}  // namespace Ostra
