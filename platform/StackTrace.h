#pragma once
// The calling thread's stack with function names and source positions, for
// error messages. Positions come from the binary's debug information: a frame
// without it has an empty file and line 0. Slow (it asks addr2line); for
// error paths only.
#include <string>
#include <vector>

namespace Hostrun {

struct StackFrame {
    std::string function;  // demangled, parameters included; may be empty
    std::string file;
    int line = 0;
};

// From the caller of CaptureStack outward, after skipping `skip` more frames.
std::vector<StackFrame> CaptureStack(int skip = 0, int maxFrames = 32);
// One line per frame: "function (at file:line)".
std::string StackText(const std::vector<StackFrame>& frames);

}  // namespace Hostrun
