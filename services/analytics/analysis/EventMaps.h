#pragma once
// The parameter maps of analytics events, in the order they were filled:
// texts, or values of any kind (numbers stay numbers).
#include <string>

#include <nlohmann/ordered_map.hpp>

#include "platform/scene/Boxed.h"

namespace Ostra {

using EventTextMap = nlohmann::ordered_map<std::string, std::string>;
using EventValueMap = nlohmann::ordered_map<std::string, Hostrun::Boxed>;

}  // namespace Ostra
