// The game's executable as a user starts it: through ./run.sh headless with a
// screenshot, and in a window on a virtual display (Xvfb).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "framework/core/files/FilePath.h"
#include "framework/data/saves/SerializeHelper.h"
#include "game/flow/save/GameData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioBackend.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/testing/AssetTestSupport.h"

namespace {

// A status of -1 means that the shell could not be started or did not exit by itself, so it
// matches neither 0 nor 1 in the tests.
struct Result {
    int status = -1;
    std::string output;
};

// Runs a shell command line, its output and errors together.
Result Shell(const std::string& command) {
    Result r;
    // The redirection is appended to the text and so binds to the last command alone; a caller
    // that joins commands puts them in braces, and an inner 2> still wins over it.
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), p)) r.output.append(buffer.data(), n);
    // Waits for the shell to end. The loop above has read to end of file first, so the child
    // cannot block on a full pipe.
    int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// For text without a single quote of its own, which would end the quoting early.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// An unreadable package gives an empty string, which the callers' size check or entry search turns
// into a test failure.
std::string ThePackage() {
    auto bytes = Hostrun::Files::Read(std::string(TAMBRO_BUILD_DIR) + "/package.zip");
    return bytes ? *bytes : std::string();
}

// Reads a little-endian number of up to four bytes, highest byte first: 34 12 at `at` gives
// 0x1234. The cast to unsigned char keeps a byte above 0x7f from spreading its sign over the bits
// already gathered.
uint32_t Le(const std::string& z, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(z[at + static_cast<size_t>(i)]);
    return v;
}

// The package with a few bytes in the middle of one entry's data flipped:
// its directory stays sound, the entry fails its CRC.
std::string WithDamagedEntry(std::string z, const std::string& name) {
    // Walks the zip's central directory headers by their signature. Each holds the compressed size
    // at 20, the name's length at 28, the local header's offset at 42 and the name itself at 46.
    for (size_t at = z.find("PK\x01\x02"); at != std::string::npos; at = z.find("PK\x01\x02", at + 4)) {
        if (z.compare(at + 46, Le(z, at + 28, 2), name) != 0) continue;
        const size_t local = Le(z, at + 42, 4);
        // The name and extra lengths come from the local header, as its extra field may differ in
        // length from the directory's. With a 36-byte name and no extra field the data starts at
        // local + 66.
        const size_t data = local + 30 + Le(z, local + 26, 2) + Le(z, local + 28, 2);
        const size_t middle = data + Le(z, at + 20, 4) / 2;
        // Inverting guarantees that each of the four bytes changes. For 100 compressed bytes
        // starting at 500, these are bytes 550 to 553.
        for (size_t i = middle; i < middle + 4; ++i) z[i] = static_cast<char>(~z[i]);
        return z;
    }
    // Marks the test failed without stopping it; the package is returned unchanged.
    ADD_FAILURE() << "no entry " << name;
    return z;
}

// The save file of a player past the first battle in `dataDir`, as an
// earlier run would have left it, so that a run starts at the home screen.
void WriteReturningPlayer(const std::string& dataDir) {
    // Sets the folder in the test's own process, only to work out where the save belongs; the game
    // is told the same folder through --data-dir. The cached paths must be dropped before
    // dataFilePath() is asked, or a folder used by an earlier test could still be in effect.
    Hostrun::Paths::SetPersistentData(dataDir);
    Ostra::FilePath::ForgetCachedPaths();
    Tambro::Game::PlayerInfoMgr::ForgetForTests();  // the save's path follows the folder
    Tambro::Game::GameData record;
    record.strCoins = "1500";
    record.isNewPlayer = false;
    record.savedUtcOffset = 0;
    record.solidersDatas.chooseSoliders = {0};
    // A failed ASSERT leaves only this helper, so the calling test carries on and fails again at
    // its own checks.
    ASSERT_TRUE(Ostra::SerializeHelper::SerializeJson(Tambro::Game::PlayerInfoMgr::dataFilePath(), &record, true));
}

TEST(GameExecutable, AHeadlessRunStartsTheGameToTheHomeSceneAndWritesItsScreenshot) {
    Hostrun::Testing::TempFolder folder;
    const std::string shot = folder.path() + "/out.png";
    const std::string errors = folder.path() + "/stderr.txt";
    WriteReturningPlayer(folder.path() + "/data");
    // The sign-in check asks a loopback port where nothing listens.
    Result r = Shell("cd " + Quoted(TAMBRO_SOURCE_DIR) + " && { TAMBRO_TIME_SERVER=127.0.0.1:9 TAMBRO_BUILD_DIR=" +
                     Quoted(TAMBRO_BUILD_DIR) + " ./run.sh --headless --frames=900 --screenshot=" + Quoted(shot) +
                     " --data-dir=" + Quoted(folder.path() + "/data") + " 2>" + Quoted(errors) + "; }");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string last = "tambro: stopped after 900 frames in scene Home\n";
    // Keeps the subtraction below from wrapping round when the output is shorter than the expected
    // line. Standard error went to a file, so the closing line can be compared as the very end of
    // the output.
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
        // Each search starts where the previous line was found, which is what checks the order;
        // the newline rejects a longer line that merely begins the same way.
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
    // Steps over whole four-byte pixels and leaves the fourth byte out of the colour. It stops at
    // 100 different colours, well past the 20 asked for, so the set stays small.
    for (size_t i = 0; i + 3 < px.size() && colours.size() < 100; i += 4)
        colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GE(colours.size(), 20u) << "the home screen is drawn";
}

TEST(GameExecutable, APackageThatCannotStartTheGameStopsItWithOneLine) {
    Hostrun::Testing::TempFolder folder;
    const std::string package = ThePackage();
    // Stops here if the package was not read, since the truncated and damaged cases are made from
    // it.
    ASSERT_GT(package.size(), 1000u);
    struct Case {
        const char* what;
        std::string bytes;  // the package file; none: no such file
        bool written;
        const char* why;
    };
    // Cutting the file in half loses the directory, which a zip keeps at its end. The zip without
    // the game is a bare end record, 4 signature bytes and 18 zeros, which makes a valid archive
    // of no entries.
    const Case cases[] = {
        {"missing", "", false, "No such file"},
        {"empty", "", true, "Not a zip archive"},
        {"truncated", package.substr(0, package.size() / 2), true, "Not a zip archive"},
        {"a zip without the game", std::string("PK\x05\x06", 4) + std::string(18, '\0'), true,
         "holds no built-in resource \"Scenes/Boots\""},
        {"its first scene damaged", WithDamagedEntry(package, "assets/Resources/Scenes/Boots.scene"), true,
         "cannot read assets/Resources/Scenes/Boots.scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.path() + "/package.zip";
        // The cases share one path, so the file of the case before must go, or "missing" would
        // find one. On the first pass there is nothing to remove, and the result is ignored.
        std::remove(file.c_str());
        if (c.written) {
            ASSERT_TRUE(Hostrun::Files::WriteAtomic(file, c.bytes));
        }
        Result r = Shell(Quoted(TAMBRO_EXE) + " --headless --frames=30 --package=" + Quoted(file) +
                         " --data-dir=" + Quoted(folder.path() + "/data"));
        EXPECT_EQ(r.status, 1) << r.output;
        ASSERT_FALSE(r.output.empty());
        // The first newline being the last character means exactly one line, with its end.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "one line: " << r.output;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.output.rfind("tambro: cannot start: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(file), std::string::npos) << "names the package: " << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    }
}

// A damaged entry the game can do without is that entry's error alone.
TEST(GameExecutable, ADamagedPictureIsItsOwnErrorAndTheGameGoesOn) {
    Hostrun::Testing::TempFolder folder;
    const std::string file = folder.path() + "/package.zip";
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(file, WithDamagedEntry(ThePackage(), "assets/Resources/Art/HpBar.png")));
    WriteReturningPlayer(folder.path() + "/data");
    // Standard error is not sent to a file here, so the entry's error and the closing line both
    // land in r.output.
    Result r = Shell("TAMBRO_TIME_SERVER=127.0.0.1:9 " + Quoted(TAMBRO_EXE) + " --headless --frames=600 --package=" +
                     Quoted(file) + " --data-dir=" + Quoted(folder.path() + "/data"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("cannot read assets/Resources/Art/HpBar.png in " + file + ": CRC error"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("tambro: stopped after 600 frames in scene Home"), std::string::npos) << r.output;
}

TEST(GameExecutable, WithoutASoundCardItOpensNoDeviceAndTheAudioLibrariesSayNothing) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string chosen = driver ? driver : "";
    // The driver chosen in the environment is lifted so that the probe looks at the machine
    // itself, then put back before any skip, because later tests' children inherit it. The value
    // is copied first, as getenv's pointer need not outlive the change.
    unsetenv("SDL_AUDIODRIVER");
    const bool device = Hostrun::AudioDeviceAvailable();
    if (!chosen.empty()) setenv("SDL_AUDIODRIVER", chosen.c_str(), 1);
    if (device) GTEST_SKIP() << "this machine has a sound card or a sound server";

    Hostrun::Testing::TempFolder folder;
    Result r = Shell("env -u SDL_AUDIODRIVER " + Quoted(TAMBRO_EXE) + " --headless --frames=30 --data-dir=" +
                     Quoted(folder.path()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("tambro: sound silent"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ALSA"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[warning] Audio: no audio device: no sound card and no sound server"), std::string::npos)
        << "one line of our own says why: " << r.output;
}

// No save is written beforehand, so the closing line is checked only up to the frame count and not
// for a scene.
TEST(GameExecutable, OnAVirtualDisplayItOpensAWindowDrawsAndQuitsCleanly) {
    Hostrun::Testing::TempFolder folder;
    // -a: a free display number, so that runs side by side do not meet. The
    // desktop's libraries (the message bus, X) keep memory at exit that is
    // not ours: leaks are checked by the window tests without a display.
    Result r = Shell("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted(TAMBRO_EXE) +
                   " --frames=60 --data-dir=" + Quoted(folder.path()));
    ASSERT_EQ(r.status, 0) << r.output;
    // The 960 rows fit within the 1024 of the virtual screen.
    EXPECT_NE(r.output.find("tambro: window 540x960"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("frame 60: quit"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("stopped after 60 frames"), std::string::npos) << r.output;
}

}  // namespace
