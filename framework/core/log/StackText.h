#pragma once
// The calling thread's stack as text, one line per frame, as the debug
// capture shows it: "<source file>: <method>() :[<line>]". Frames carry file
// and line only where the program has debug information (elsewhere the file
// is empty and the line 0).
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace Ostra::StackText {

// Frames outward from the caller of Capture. Leading frames whose qualified
// name holds `skipScope` (the code doing the capture, such as "Ostra::Log::")
// are left out; then at most `maxFrames` lines, and only whole lines within
// `maxChars` characters (a first line longer than that is cut). Stops at the
// first frame that cannot be resolved.
std::string Capture(size_t maxFrames, size_t maxChars = std::numeric_limits<size_t>::max(),
                    std::string_view skipScope = {});

}  // namespace Ostra::StackText
