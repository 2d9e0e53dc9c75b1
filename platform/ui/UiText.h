#pragma once
// A text element: the text a label shows. Only the text for now; drawing it
// comes with the window backend.
#include <string>

#include "scene/Behaviour.h"

namespace Hostrun {

class UiText : public Behaviour {
public:
    std::string text;
};

}  // namespace Hostrun
