// The game's executable: boots the game from its first scene and steps frames
// from the real clock. There is no window backend yet, so it always runs
// headless, for a bounded number of frames unless --frames=0 asks it to run
// until quit. The framework's log (information and above) goes to standard
// error.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/GameLibrary.h"
#include "log/EngineLog.h"
#include "log/Log.h"
#include "io/Paths.h"
#include "io/StoredSettings.h"
#include "audio/AudioOutput.h"
#include "scene/World.h"

int main(int argc, char** argv) {
    unsigned long frames = 180;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--frames=")) frames = std::strtoul(argv[i] + 9, nullptr, 10);
    }
    Hostrun::Paths::SetPackageFile(TAMBRO_DEFAULT_PACKAGE);
    Hostrun::Paths::Init("tambro", argc, argv);
    std::printf("tambro: persistent data in %s\n", Hostrun::Paths::PersistentData().c_str());
    std::printf("tambro: package %s\n", Hostrun::Paths::PackageFile().c_str());
    std::printf("tambro: headless, %lu frames at 60 fps\n", frames);

    Hostrun::EngineLog::SetEcho(true);
    Ostra::Log::Level(Ostra::LogLevel::Normal);
    Tambro::Game::GameLibrary::Start();
    Hostrun::World world;
    // Sound through the first audio device; silent, with the same timing, without one.
    std::printf("tambro: sound %s\n", world.Service<Hostrun::AudioOutput>().OpenDevice() ? "on" : "silent");
    Tambro::Game::GameLibrary::Boot();
    world.Run(60, frames);
    world.SendQuit();
    std::printf("tambro: stopped after %llu frames in scene %s\n", static_cast<unsigned long long>(world.frameCount()),
                world.activeScene().c_str());
    return 0;
}
