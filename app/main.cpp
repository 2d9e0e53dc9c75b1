// The game's executable: boots the engine layer, shows its placeholder screen
// and steps frames from the real clock, in a window when there is a display
// (until it is closed) and headless otherwise (180 frames unless --frames
// says; --frames=0 runs until quit). --headless never opens a window;
// --screenshot=FILE.png writes the last frame before the game stops; F12
// writes one into the persistent data folder.
#include <cstdio>
#include <string>

#include "anim/EngineBehaviours.h"
#include "assets/BuiltIns.h"
#include "assets/Template.h"
#include "audio/AudioOutput.h"
#include "io/Paths.h"
#include "log/EngineLog.h"
#include "render/Render.h"
#include "scene/World.h"
#include "ui/UiText.h"
#include "ui/UiTypes.h"
#include "widgets/Button.h"
#include "window/GameHost.h"

namespace {

constexpr unsigned long long kHeadlessFrames = 180;
constexpr const char* kPlaceholderScreen = "Placeholder/PlaceholderScreen";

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

// Until the game's own start lands: the screen counts taps on its button.
void ShowPlaceholderScreen() {
    std::string error;
    auto* screen = Hostrun::BuiltIns::Load<Hostrun::TemplateAsset>(kPlaceholderScreen, &error);
    if (!screen) {
        std::fprintf(stderr, "tambro: no placeholder screen (%s)\n", error.c_str());
        return;
    }
    Hostrun::Scenit* root = screen->Instantiate();
    auto* start = root->FindPath("Canvas/Start");
    auto* taps = root->FindPath("Canvas/TopBar/Taps");
    if (!start || !taps || !start->GetBehaviour<Hostrun::Button>() || !taps->GetBehaviour<Hostrun::UiText>()) return;
    Hostrun::Handle<Hostrun::UiText> label = taps->GetBehaviour<Hostrun::UiText>();
    start->GetBehaviour<Hostrun::Button>()->onClick.Add([label, count = 0]() mutable {
        if (Hostrun::UiText* text = label.get()) text->SetText(std::to_string(++count));
    });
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
    Hostrun::Paths::SetPackageFile(TAMBRO_DEFAULT_PACKAGE);
    Hostrun::Paths::Init("tambro", argc, argv);
    std::printf("tambro: persistent data in %s\n", Hostrun::Paths::PersistentData().c_str());
    std::printf("tambro: package %s\n", Hostrun::Paths::PackageFile().c_str());

    Hostrun::RegisterEngineBehaviours();
    Hostrun::RegisterUiTypes();
    Hostrun::RegisterRenderTypes();
    Hostrun::World world;
    Hostrun::GameHost host(world, options);
    if (host.OpenWindow(&error)) {
        std::printf("tambro: window %dx%d (%s renderer)\n", host.window()->width(), host.window()->height(),
                    host.window()->rendererName().c_str());
    } else {
        std::printf("tambro: headless (%s), %llu frames at %g fps\n", error.c_str(),
                    static_cast<unsigned long long>(host.frames()), options.fps);
    }
    // Sound through the first audio device; silent, with the same timing, without one.
    std::printf("tambro: sound %s\n", world.Service<Hostrun::AudioOutput>().OpenDevice() ? "on" : "silent");
    Hostrun::Scenit::Create("[App]")->AddBehaviour<Heartbeat>();
    ShowPlaceholderScreen();
    const auto ran = host.Run();
    if (!options.screenshot.empty()) std::printf("tambro: screenshot %s\n", options.screenshot.c_str());
    std::printf("tambro: stopped after %llu frames\n", static_cast<unsigned long long>(ran));
    return 0;
}
