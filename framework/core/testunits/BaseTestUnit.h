#pragma once
// The base of the console test units a developer runs to watch the
// framework's containers work (TestEnter runs them). A unit writes to the
// standard output, between a begin and an end line that name it. Nothing in
// the game runs one. Caller's thread.
#include <string_view>

namespace Ostra {

class BaseTestUnit {
public:
    virtual ~BaseTestUnit() = default;

    // The unit's whole run.
    virtual void StartTest() = 0;

protected:
    // "*********** <name> Begin **********"
    static void WriteBegin(std::string_view name);
    // "*********** <name> End **********"
    static void WriteEnd(std::string_view name);
    // The text as it stands, without a line end.
    static void Write(std::string_view text);
    // The text and a line end.
    static void WriteLine(std::string_view text);
};

}  // namespace Ostra
