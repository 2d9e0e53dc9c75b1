#include "platform/scene/Boxed.h"

#include "platform/text/Text.h"

namespace Hostrun {

// Null and an empty object handle give ""; a handle whose object was
// destroyed gives "null"; a live object gives its name; a value kept by value
// gives its plain type name.
std::string Boxed::ToString() const { return Text::FormatValue(*this, {}); }

}  // namespace Hostrun
