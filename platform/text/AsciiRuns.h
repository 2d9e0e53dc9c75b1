#pragma once
// Runs of ASCII in a text found with vector units, for the UTF-8 check in
// Text.cpp: the bulk of most texts is ASCII, and only the bytes past a run
// need the sequence rules. The widest units the CPU has are chosen once.
#include <cstddef>
#include <string_view>

namespace Hostrun::Text::AsciiRuns {

// Vector widths, narrowest first. Every width gives the same answers; with
// none, no block is looked at and a run ends where it starts.
enum class Units { kNone, kSse2, kAvx2 };

// The widest units the CPU has (checked once).
Units Best();

// Where the run of ASCII from `at` stops, looked at in blocks of sixteen
// bytes from `at` while a whole block is left: at the first byte above ASCII
// in those blocks, else where they end. With `lineFeeds`, the LF bytes
// before that place are added to it. `units` are the CPU's (Best() or
// narrower).
size_t End(std::string_view bytes, size_t at, size_t* lineFeeds, Units units = Best());

}  // namespace Hostrun::Text::AsciiRuns
