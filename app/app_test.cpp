// The game's executable as a user starts it: through ./run.sh headless with a
// screenshot, and in a window on a virtual display (Xvfb).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/io/Files.h"
#include "platform/testing/AssetTestSupport.h"

namespace {

struct Result {
    int status = -1;
    std::string output;
};

// Runs a shell command line, its output and errors together.
Result Shell(const std::string& command) {
    Result r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

TEST(GameExecutable, AHeadlessRunStartsTheGameToTheHomeSceneAndWritesItsScreenshot) {
    Hostrun::Testing::TempFolder folder;
    const std::string shot = folder.path() + "/out.png";
    const std::string errors = folder.path() + "/stderr.txt";
    Result r = Shell("cd " + Quoted(TAMBRO_SOURCE_DIR) + " && { TAMBRO_BUILD_DIR=" + Quoted(TAMBRO_BUILD_DIR) +
                     " ./run.sh --headless --frames=900 --screenshot=" + Quoted(shot) +
                     " --data-dir=" + Quoted(folder.path() + "/data") + " 2>" + Quoted(errors) + "; }");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string last = "tambro: stopped after 900 frames in scene Home\n";
    ASSERT_GE(r.output.size(), last.size()) << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - last.size()), last) << r.output;

    // The framework's log goes to standard error: the start's lines, in order.
    auto log = Hostrun::Files::Read(errors);
    ASSERT_TRUE(log);
    const std::string text(log->begin(), log->end());
    size_t at = 0;
    for (const char* line : {"Init[ApplicationMgr]", "Init[GameMgr]", "ExecuteNode:InitEnvironmentNode",
                             "ExecuteNode:LoadTableNode", "ExecuteNode:InitModuleNode", "ExecuteNode:LoginNode",
                             "#BaseStartProcess: OnAllExecuteNodeEnd"}) {
        at = text.find(std::string(line) + "\n", at);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << text;
    }
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;

    auto bytes = Hostrun::Files::Read(shot);
    ASSERT_TRUE(bytes) << r.output;
    std::string error;
    auto image = Hostrun::ImageAsset::DecodePng(*bytes, &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->width(), 1080);
    EXPECT_EQ(image->height(), 1920);
    std::set<uint32_t> colours;
    const auto& px = image->pixels();
    for (size_t i = 0; i + 3 < px.size() && colours.size() < 100; i += 4)
        colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GE(colours.size(), 20u) << "the home panel's texts are drawn";
}

TEST(GameExecutable, OnAVirtualDisplayItOpensAWindowDrawsAndQuitsCleanly) {
    Hostrun::Testing::TempFolder folder;
    // -a: a free display number, so that runs side by side do not meet. The
    // desktop's libraries (the message bus, X) keep memory at exit that is
    // not ours: leaks are checked by the window tests without a display.
    Result r = Shell("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted(TAMBRO_EXE) +
                   " --frames=60 --data-dir=" + Quoted(folder.path()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("tambro: window 540x960"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frame 60: quit"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stopped after 60 frames"), std::string::npos) << r.output;
}

}  // namespace
