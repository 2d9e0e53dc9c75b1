#include "platform/text/AsciiRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Hostrun::Text {
namespace {

using AsciiRuns::Units;

std::vector<Units> Widths() {
    std::vector<Units> widths;
    if (AsciiRuns::Best() >= Units::kSse2) widths.push_back(Units::kSse2);
    if (AsciiRuns::Best() >= Units::kAvx2) widths.push_back(Units::kAvx2);
    return widths;
}

const char* Name(Units units) { return units == Units::kAvx2 ? "AVX2" : "SSE2"; }

// What every width must answer: blocks of sixteen from `at`, stopping at the
// first byte above ASCII in them.
size_t PlainEnd(std::string_view text, size_t at) {
    const size_t blocksEnd = at + (text.size() - at) / 16 * 16;
    size_t i = at;
    while (i < blocksEnd && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// Checks one text at one start with and without counting. The bytes lie in
// a buffer of exactly their size, so a load past them is seen by the address
// sanitizer.
void Check(const std::string& source, size_t at, Units units) {
    const std::vector<char> buffer(source.begin(), source.end());
    const std::string_view text(buffer.data(), buffer.size());
    const size_t end = PlainEnd(text, at);
    const auto lineFeeds = static_cast<size_t>(std::count(text.begin() + at, text.begin() + end, '\n'));
    size_t counted = 7;  // added to, not set
    ASSERT_EQ(AsciiRuns::End(text, at, &counted, units), end) << Name(units);
    ASSERT_EQ(counted, 7 + lineFeeds) << Name(units);
    ASSERT_EQ(AsciiRuns::End(text, at, nullptr, units), end) << Name(units);
}

// Every length to a few blocks past the widest step, a byte above ASCII at
// every place (or none), from starts at several alignments.
TEST(AsciiRuns, EveryWidthStopsAtTheFirstByteAboveAsciiAndCountsTheLineFeedsBefore) {
    const unsigned char highs[] = {0x80, 0xC3, 0xFF};
    for (size_t size = 0; size <= 140; ++size) {
        std::string text(size, 'a');
        for (size_t i = 3; i < size; i += 7) text[i] = '\n';
        for (size_t high = 0; high <= size; ++high) {
            std::string probe = text;
            if (high < size) probe[high] = static_cast<char>(highs[high % 3]);
            for (const size_t at : {size_t{0}, size_t{1}, size_t{5}, size_t{17}}) {
                if (at > size) continue;
                SCOPED_TRACE(testing::Message() << "size " << size << " high at " << high << " from " << at);
                for (const Units units : Widths()) Check(probe, at, units);
            }
        }
    }
}

// Runs long enough that the per-lane counters are summed several times, with
// every byte a LF so that each lane reaches its limit.
TEST(AsciiRuns, LongRunsOfLineFeedsCountPastTheCountersLimit) {
    for (const size_t size : {size_t{255 * 16}, size_t{255 * 32 + 16}, size_t{255 * 64 * 3 + 40}}) {
        const std::string text(size, '\n');
        std::string stopped = text;
        stopped[size - 20] = static_cast<char>(0xE2);
        for (const Units units : Widths()) {
            SCOPED_TRACE(size);
            Check(text, 0, units);
            Check(stopped, 0, units);
            Check(stopped, 3, units);
        }
    }
}

}  // namespace
}  // namespace Hostrun::Text
