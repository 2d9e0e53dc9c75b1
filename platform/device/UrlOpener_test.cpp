/*
 * Checks which addresses count as web addresses, then lets Open start a small script that writes
 * down the arguments it was given. The script runs as its own process, so its output is polled for
 * in a file after Open has returned.
 */
#include "platform/device/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/testing/AssetTestSupport.h"

namespace Hostrun {
namespace {

TEST(UrlOpener, OnlyHttpAndHttpsAddressesCount) {
    // The scheme must stand at the very first character, so a leading dash or space is enough to
    // refuse an address.
    const std::pair<const char*, bool> cases[] = {
        {"https://tambro.example/privacy", true}, {"http://x", true}, {"HTTPS://X.EXAMPLE", true},
        {"https://", false}, {"ftp://tambro.example", false}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"-https://x", false}, {" https://x", false}, {"", false}};
    for (auto [url, ok] : cases) EXPECT_EQ(UrlOpener::IsWebAddress(url), ok) << url;
}

class UrlOpenerRun : public ::testing::Test {
protected:
    // The program setting is process-wide and would otherwise point later tests at a deleted
    // script.
    ~UrlOpenerRun() override { UrlOpener::SetProgram(std::nullopt); }
    // Waits for the opener, a process of its own, to have written its line.
    std::string Runs() {
        // At most 500 waits of 10 ms, about 5 seconds; then the empty answer fails the caller's
        // comparison.
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(runs);
            std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The closing newline shows that the line is complete, not caught half written.
            if (!all.empty() && all.back() == '\n') return all;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    Testing::TempFolder folder;
    std::string runs = folder.path() + "/runs";
};

TEST_F(UrlOpenerRun, TheAddressIsTheOpenersOneArgumentAndNoShellReadsIt) {
    const std::string opener = folder.path() + "/open";
    // The script writes its argument count and first argument. The stream is a temporary that
    // closes with this statement, because Linux refuses to execute a file still open for writing.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << runs << "'\n";
    ::chmod(opener.c_str(), 0755);
    UrlOpener::SetProgram(opener);
    // A shell would split this at the space and semicolon and run the two substitutions, creating
    // "owned".
    const std::string url = "https://x.example/a b?c=$(touch " + folder.path() + "/owned);d`id`";
    EXPECT_TRUE(UrlOpener::Open(url));
    EXPECT_EQ(Runs(), "1|" + url + "\n");
    EXPECT_FALSE(std::ifstream(folder.path() + "/owned")) << "nothing ran what the address holds";
    EXPECT_FALSE(UrlOpener::Open("file://" + folder.path()));
}

TEST_F(UrlOpenerRun, AnOpenerThatCannotStartIsAFailure) {
    UrlOpener::SetProgram(folder.path() + "/no-such-opener");
    EXPECT_FALSE(UrlOpener::Open("https://x.example"));
}

}  // namespace
}  // namespace Hostrun
