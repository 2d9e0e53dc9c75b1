// The window with SDL's display-less "dummy" video driver: desktop events
// posted as a desktop would post them reach the world's input, and closing
// the window ends the loop cleanly.
#include "platform/window/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/widgets/Button.h"
#include "platform/window/GameHost.h"

using namespace Hostrun;

namespace {

// Keeps focus and pause notifications as words in one list, so that a test can compare their order
// as well as their number.
struct QuitCounter : Behaviour {
    int quits = 0;
    std::vector<std::string> notes;
    void OnAppQuit() override { ++quits; }
    void OnAppFocus(bool focused) override { notes.push_back(focused ? "focus" : "blur"); }
    void OnAppPause(bool paused) override { notes.push_back(paused ? "pause" : "resume"); }
};

class GameWindowTest : public ::testing::Test {
protected:
    // Runs before the first SetUp, so every window of the suite opens without a real display; the
    // 1 replaces a driver already named in the environment.
    static void SetUpTestSuite() { ::setenv("SDL_VIDEODRIVER", "dummy", 1); }

    void SetUp() override {
        std::string error;
        window = GameWindow::Open({}, &error);
        ASSERT_NE(window, nullptr) << error;
    }

    // Events posted now are taken before the next frame.
    void Frame() {
        // Pumping first lets the world's step see the input in the same frame, the order
        // GameHost::Run uses.
        window->PumpEvents(ui.world);
        ui.Frame();
    }

    void Post(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Takes window coordinates from the top left, as a desktop reports them. The device field
    // stays 0, so the event does not pass for one made from a touch.
    void PostMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Post(e);
    }
    // Takes fractions of the window's size, not pixels. The finger id is arbitrary but the same
    // for down and up, so both reach the same pointer.
    void PostFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Post(e);
    }
    void PostKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->id();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Post(e);
    }

    // The same size as the default window, so window pixels and screen pixels differ only in the
    // direction of y. Declared before the window, the world outlives it.
    Testing::UiWorld ui{540, 960};
    std::unique_ptr<GameWindow> window;
};

TEST_F(GameWindowTest, VerticalSyncIsAskedOfTheRendererWhenTheApplicationAsks) {
    EXPECT_FALSE(window->vSyncAsked()) << "none before the first frame is shown";
    struct Case {
        int count;
        bool asked;
    };
    // Going from 1 to 2 must keep the wish, 0 must withdraw it and the last 1 must ask again. Only
    // the asking is compared, because whether the renderer agrees depends on the backend.
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.count);
        Application::SetVSyncCount(c.count);
        window->Present(ui.world);
        EXPECT_EQ(window->vSyncAsked(), c.asked);
    }
}

TEST_F(GameWindowTest, OpensPortraitAndTheScreenFollowsItsSize) {
    EXPECT_EQ(window->width(), 540);
    EXPECT_EQ(window->height(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_FALSE(window->rendererName().empty());
    // Made narrower by the user: the next frame sees the new size.
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), 400, 700);
    Frame();
    EXPECT_EQ(Screen::width(), 400);
    EXPECT_EQ(Screen::height(), 700);
}

TEST_F(GameWindowTest, ATapOnAButtonClicksItOnce) {
    Canvas* canvas = ui.AddCanvas("canvas");
    ui.AddRouter();
    // A button in the lower half: screen y 200 from the bottom is window y 760 from the top.
    RectTransform* rect = Testing::UiWorld::AddRect("button", canvas->scenit(), {200, 100}, {0, 200 - 480});
    rect->scenit()->AddBehaviour<Image>();
    int clicks = 0;
    rect->scenit()->AddBehaviour<Button>()->onClick.Add([&] { ++clicks; });
    Frame();

    struct Case {
        const char* name;
        bool finger;
        int x, y;  // window pixels from the top left
        int clicks;
    };
    // The button is 100 high around screen y 200, so it covers 150 to 250. Window y 760 maps to
    // 200 and hits it; window y 200 maps to 760 and misses, which proves the flip. The finger at
    // 770 lands on 190, still inside.
    const Case cases[] = {
        {"the mouse over the button", false, 270, 760, 1},
        {"the mouse where an unflipped y would meet the button", false, 270, 200, 0},
        {"a finger on the button", true, 270, 770, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        if (c.finger) {
            // Turned into the fractions SDL uses for fingers: (270, 770) becomes (0.5, about
            // 0.802).
            PostFinger(SDL_FINGERDOWN, c.x / 540.f, c.y / 960.f);
            Frame();
            PostFinger(SDL_FINGERUP, c.x / 540.f, c.y / 960.f);
        } else {
            PostMouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
            // Press and release are taken in separate frames, as with a real tap.
            Frame();
            PostMouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        }
        Frame();
        Frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(GameWindowTest, EscapeIsTheBackKeyAndF12AsksForAScreenshot) {
    PostKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(ui.world.input().GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(window->TakeScreenshotRequest());
    // The release and the next press wait in the queue together, and a single pump has to deliver
    // both.
    PostKey(SDL_KEYUP, SDLK_ESCAPE);
    PostKey(SDL_KEYDOWN, SDLK_F12);
    Frame();
    EXPECT_TRUE(ui.world.input().GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(ui.world.input().GetKeyDown(KeyCode::F12));
    EXPECT_TRUE(window->TakeScreenshotRequest());
    EXPECT_FALSE(window->TakeScreenshotRequest()) << "once per press";
}

TEST_F(GameWindowTest, FocusAndMinimisingBecomeTheApplicationsNotifications) {
    auto* app = Scenit::Create("app")->AddBehaviour<QuitCounter>();
    // Six events make four notes: the second minimise finds the window already paused, and the
    // last restore finds it already resumed.
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                        SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = event;
        Post(e);
    }
    Frame();
    EXPECT_EQ(app->notes, (std::vector<std::string>{"blur", "pause", "resume", "focus"}))
        << "a second minimise or restore changes nothing";
    EXPECT_FALSE(window->closed());
}

// No frame count is given, so with a window open Run would go on until quit; the close event is
// what ends it.
TEST_F(GameWindowTest, ClosingTheWindowEndsTheLoopWithOneQuitNotification) {
    auto* counter = Scenit::Create("app")->AddBehaviour<QuitCounter>();
    HostOptions options;
    options.fps = 1000;
    GameHost host(ui.world, options);
    ASSERT_TRUE(host.OpenWindow());
    window.reset();  // the host's own window takes the events
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = host.window()->id();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Post(e);
    // The close is taken before the first step, so no frame is counted, yet the quit notification
    // still goes out.
    EXPECT_EQ(host.Run(), 0u);
    EXPECT_EQ(counter->quits, 1);
    // Sending it again must not reach the behaviour a second time, as a program may do so after
    // Run.
    ui.world.SendQuit();
    EXPECT_EQ(counter->quits, 1);
}

TEST_F(GameWindowTest, F12WritesAScreenshotIntoThePersistentFolder) {
    Testing::TempFolder data;
    Paths::SetPersistentData(data.path());
    HostOptions options;
    options.fps = 1000;
    // The first frame takes the key press and writes the picture; the second shows that the
    // request was used up.
    options.frames = 2;
    GameHost host(ui.world, options);
    ASSERT_TRUE(host.OpenWindow());
    // The key carries the id of the fixture's window, which is still open. Keys are not matched
    // against a window, so the host's window, the only one pumped here, takes it.
    PostKey(SDL_KEYDOWN, SDLK_F12);
    EXPECT_EQ(host.Run(), 2u);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        const std::string name = entry.path().filename().string();
        // Other files in the data folder, such as stored settings, are not counted.
        if (!name.starts_with("Screenshot-") || !name.ends_with(".png")) continue;
        ++shots;
        auto image = ImageAsset::DecodePng(Files::Read(entry.path().string()).value_or(""));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), 540);
    }
    EXPECT_EQ(shots, 1);
}

// The child sets a value without saving it and lets Run end through the closed window; the parent
// then looks for the value on disk. A separate process makes sure that nothing left in memory can
// pass for a saved setting.
TEST(GameHostTest, ClosingTheWindowWritesTheStoredSettingsForTheNextRun) {
    Testing::TempFolder data;
    Paths::SetPersistentData(data.path());
    StoredSettings::Reload();
    // The run whose window closes is a process of its own.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither returns into the test runner nor runs the
    // parent's exit handlers. Code 2 tells a window that did not open from a normal end.
    if (child == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        World world;
        HostOptions options;
        options.fps = 1000;
        GameHost host(world, options);
        if (!host.OpenWindow()) ::_exit(2);
        StoredSettings::SetInt("music", 3);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = host.window()->id();
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
        host.Run();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The parent's copy of the settings dates from before the fork; only a fresh read shows what
    // the child wrote.
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("music"), 3);
}

TEST(GameHostTest, OptionsFromTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool headless;
        std::optional<uint64_t> frames;
        const char* screenshot;
        std::optional<double> fps;
    };
    // "--data-dir=x" stands for an argument meant for another reader and must not make Parse fail.
    // The refused values cover a negative count, a word, an empty file name and a rate of zero.
    const Case cases[] = {
        {{"game"}, true, false, std::nullopt, "", std::nullopt},
        {{"game", "--headless", "--frames=120", "--screenshot=out.png", "--data-dir=x"}, true, true, 120, "out.png",
         std::nullopt},
        {{"game", "--fps=24"}, true, false, std::nullopt, "", 24},
        {{"game", "--frames=-1"}, false, false, 0, "", std::nullopt},
        {{"game", "--frames=many"}, false, false, 0, "", std::nullopt},
        {{"game", "--screenshot="}, false, false, 0, "", std::nullopt},
        {{"game", "--fps=0"}, false, false, 0, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        HostOptions o;
        EXPECT_EQ(o.Parse(int(c.args.size()), c.args.data()), c.ok);
        // After a refusal only the result is compared; the remaining columns of those rows are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.screenshot, c.screenshot);
        EXPECT_EQ(o.fps, c.fps);
    }
}

TEST(GameHostTest, FramesArePacedAtTheApplicationsTargetUnlessFpsSays) {
    struct Case {
        const char* name;
        int target;
        std::optional<double> fps;
        double pace;
    };
    // The last row sets both, 30 by the application and 1000 by the option, to show which one
    // wins.
    const Case cases[] = {
        {"the platform's own rate is 60", Application::kPlatformFrameRate, std::nullopt, 60},
        {"the application's target", 30, std::nullopt, 30},
        {"--fps over the target", 30, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        HostOptions options;
        options.headless = true;
        options.fps = c.fps;
        GameHost host(world, options);
        // Set after the host was made: pace() asks for the target on each call, so a game may
        // change it while running.
        Application::SetTargetFrameRate(c.target);
        EXPECT_EQ(host.pace(), c.pace);
    }
}

TEST(GameHostTest, HeadlessItRunsItsFramesAndWritesTheLastAsAPicture) {
    Testing::TempFolder folder;
    Testing::UiWorld ui(120, 80);
    Canvas* canvas = ui.AddCanvas("canvas");
    // The canvas is 120 wide with its middle at 60; a rectangle 60 wide moved by -30 covers x 0 to
    // 60, the left half.
    Testing::UiWorld::AddRect("left", canvas->scenit(), {60, 80}, {-30, 0})->scenit()->AddBehaviour<Image>()->SetColor(
        {1, 0, 0, 1});
    auto* counter = Scenit::Create("app")->AddBehaviour<QuitCounter>();
    HostOptions options;
    options.headless = true;
    options.frames = 3;
    // A fast pace keeps the test short: three frames need about 3 ms of waiting.
    options.fps = 1000;
    options.screenshot = folder.path() + "/last.png";
    GameHost host(ui.world, options);
    // False is the expected answer when headless was asked for, and Run works all the same.
    EXPECT_FALSE(host.OpenWindow());
    EXPECT_EQ(host.Run(), 3u);
    // Each round of Run steps the world exactly once.
    EXPECT_EQ(ui.world.frameCount(), 3u);
    EXPECT_EQ(counter->quits, 1);
    auto bytes = Files::Read(options.screenshot);
    ASSERT_TRUE(bytes);
    auto image = ImageAsset::DecodePng(*bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 120);
    EXPECT_EQ(image->height(), 80);
    // Pixels are four bytes each with red first, so index 0 is the red of the first pixel and (120
    // - 1) * 4 = 476 the red of the last one in the same row.
    EXPECT_EQ(image->pixels()[0], 255) << "red on the left";
    EXPECT_NE(image->pixels()[(120 - 1) * 4], 255) << "not on the right";
}

}  // namespace
