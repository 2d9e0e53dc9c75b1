/*
 * Prints to standard output and flushes after every write, so even text without a line end shows
 * at once; both banner lines are formatted first and then go through WriteLine.
 */
#include "framework/core/testunits/BaseTestUnit.h"

#include <iostream>

#include "platform/text/Text.h"

namespace Ostra {

void BaseTestUnit::WriteBegin(std::string_view name) {
    WriteLine(Hostrun::Text::Format("*********** {0} Begin **********", name));
}

void BaseTestUnit::WriteEnd(std::string_view name) {
    WriteLine(Hostrun::Text::Format("*********** {0} End **********", name));
}

void BaseTestUnit::Write(std::string_view text) { std::cout << text << std::flush; }

void BaseTestUnit::WriteLine(std::string_view text) { std::cout << text << std::endl; }

}  // namespace Ostra
