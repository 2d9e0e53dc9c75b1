/*
 * Checks that a package path read on one thread while another keeps replacing it is one of the two
 * texts set, not a mixture.
 */
#include "platform/io/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace Hostrun;

TEST(PathsThreadedTest, PathsReadWhileAnotherThreadSetsThemAreWhole) {
    const std::string a = "/tmp/a-package-path-long-enough-for-the-heap.zip";
    const std::string b = "/tmp/another-package-path-also-long-enough.zip";
    // Set before the thread starts, or the first reads could see neither text and count as bad.
    Paths::SetPackageFile(a);
    std::atomic<bool> stop{false};
    std::thread setter([&] {
        for (int i = 0; i < 20000; ++i) Paths::SetPackageFile(i % 2 ? a : b);
        stop = true;
    });
    size_t bad = 0;
    while (!stop) {
        std::string seen = Paths::PackageFile();
        if (seen != a && seen != b) ++bad;
    }
    setter.join();
    EXPECT_EQ(bad, 0u);
    Paths::SetPackageFile("");
}
