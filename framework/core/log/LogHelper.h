#pragma once
#include <span>
#include <string>

namespace Ostra {

class LogHelper {
public:
    // Each text as its own message, in order.
    static void LogArray(std::span<const std::string> values);
};

}  // namespace Ostra
