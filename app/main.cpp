// The game's executable: boots the engine layer and steps frames from the real
// clock. There is no window backend yet, so it always runs headless, for a
// bounded number of frames unless --frames=0 asks it to run until quit.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "log/EngineLog.h"
#include "io/Paths.h"
#include "io/StoredSettings.h"
#include "anim/EngineBehaviours.h"
#include "audio/AudioOutput.h"
#include "scene/World.h"
#include "ui/UiTypes.h"

namespace {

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

}  // namespace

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

    Hostrun::RegisterEngineBehaviours();
    Hostrun::RegisterUiTypes();
    Hostrun::World world;
    // Sound through the first audio device; silent, with the same timing, without one.
    std::printf("tambro: sound %s\n", world.Service<Hostrun::AudioOutput>().OpenDevice() ? "on" : "silent");
    Hostrun::Scenit::Create("[App]")->AddBehaviour<Heartbeat>();
    world.Run(60, frames);
    world.SendQuit();
    std::printf("tambro: stopped after %llu frames\n", static_cast<unsigned long long>(world.frameCount()));
    return 0;
}
