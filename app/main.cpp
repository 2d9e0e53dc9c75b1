// The game's executable: starts the game from its first scene and steps frames
// from the real clock at the game's frame rate (--fps=N sets another), in a
// window when there is a display (until it is closed) and headless otherwise
// (180 frames unless --frames says; --frames=0 runs until quit). --headless
// never opens a window;
// --screenshot=FILE.png writes the last frame before the game stops; F12
// writes one into the persistent data folder. The framework's log
// (information and above) goes to standard error; the closing line names the
// active scene. A package that cannot start the game (missing, not a zip
// archive, without a sound first scene) stops it at once with one line on
// standard error and exit status 1. TAMBRO_TIME_SERVER=host:port names the
// daytime server of the daily sign-in check (a public one by default).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/flow/app/GameLibrary.h"
#include "game/flow/net/TimeUtil.h"
#include "platform/audio/AudioOutput.h"
#include "platform/io/Paths.h"
#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "platform/scene/World.h"
#include "game/screens/start/ScreensStart.h"
#include "game/guide/start/TutorialStart.h"
#include "platform/window/GameHost.h"

namespace {

constexpr unsigned long long kHeadlessFrames = 180;

// A line a second on standard output, so that a run shows it is alive.
struct Heartbeat : Hostrun::Behaviour {
    void OnFirstRun() override { std::printf("frame %llu: first run\n", Frame()); }
    void OnFrame() override {
        if (Hostrun::Clock::FrameCount() % 60 == 0)
            std::printf("frame %llu: %.2f s real, %.2f s game\n", Frame(), Hostrun::Clock::RealTime(),
                        Hostrun::Clock::Time());
    }
    void OnAppQuit() override { std::printf("frame %llu: quit\n", Frame()); }
    static unsigned long long Frame() { return Hostrun::Clock::FrameCount(); }
};

// "host:port" as the time server; false for another form.
bool SetTimeServer(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    char* end = nullptr;
    const unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || port == 0 || port > 65535) return false;
    Tambro::Game::TcpReplyRequest server = Tambro::Game::TimeUtil::server();
    server.host = text.substr(0, colon);
    server.port = static_cast<uint16_t>(port);
    Tambro::Game::TimeUtil::SetServer(server);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Hostrun::HostOptions options;
    options.window.title = "Tambro";
    options.headlessFrames = kHeadlessFrames;
    std::string error;
    if (!options.Parse(argc, argv, &error)) {
        std::fprintf(stderr, "tambro: %s\n", error.c_str());
        return 2;
    }
    if (const char* server = std::getenv("TAMBRO_TIME_SERVER"); server && !SetTimeServer(server)) {
        std::fprintf(stderr, "tambro: TAMBRO_TIME_SERVER is not host:port: %s\n", server);
        return 2;
    }
    Hostrun::Paths::SetPackageFile(TAMBRO_DEFAULT_PACKAGE);
    Hostrun::Paths::Init("tambro", argc, argv);
    if (!Tambro::Game::GameLibrary::CheckPackage(&error)) {
        std::fprintf(stderr, "tambro: cannot start: %s\n", error.c_str());
        return 1;
    }
    std::printf("tambro: persistent data in %s\n", Hostrun::Paths::PersistentData().c_str());
    std::printf("tambro: package %s\n", Hostrun::Paths::PackageFile().c_str());

    Hostrun::EngineLog::SetEcho(true);
    Ostra::Log::Level(Ostra::LogLevel::Normal);
    Tambro::Game::GameLibrary::Start();
    Tambro::Game::StartScreens();
    Tambro::Game::StartTutorial();
    Hostrun::World world;
    Hostrun::GameHost host(world, options);
    if (host.OpenWindow(&error)) {
        std::printf("tambro: window %dx%d (%s renderer)\n", host.window()->width(), host.window()->height(),
                    host.window()->rendererName().c_str());
    } else {
        std::printf("tambro: headless (%s), %llu frames\n", error.c_str(),
                    static_cast<unsigned long long>(host.frames()));
    }
    // Sound through the first audio device; silent, with the same timing, without one.
    std::printf("tambro: sound %s\n", world.Service<Hostrun::AudioOutput>().OpenDevice() ? "on" : "silent");
    Hostrun::Scenit* heartbeat = Hostrun::Scenit::Create("Heartbeat");
    heartbeat->KeepAcrossLoads();
    heartbeat->AddBehaviour<Heartbeat>();
    Tambro::Game::GameLibrary::Boot();
    const auto ran = host.Run();
    if (!options.screenshot.empty()) std::printf("tambro: screenshot %s\n", options.screenshot.c_str());
    std::printf("tambro: stopped after %llu frames in scene %s\n", static_cast<unsigned long long>(ran),
                world.activeScene().c_str());
    return 0;
}
