#pragma once
// The base of the game's application manager: runs the start order at its
// first frame and turns the engine's focus, pause and quit notifications into
// framework events on the global bus.
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/events/Run.h"

namespace Ostra {

struct ApplicationStart {
    // The language manager's initialisation, which StartApp runs before the
    // start steps; installed by the data library's start sequence
    // (Ostra::DataLibrary::Start). Empty: nothing runs, with a warning.
    static inline Run<> initLanguage;
    static void InitLanguage();

    // OnApplicationFocusChange then OnAfterApplicationFocusChange, each with
    // its own one-element array [focused].
    static void SendFocus(bool focused);
    // OnApplicationPauseChange then OnAfterApplicationPauseChange, [paused].
    static void SendPause(bool paused);
    // Sets the quitting flag first, then OnApplicationQuit without arguments.
    static void SendQuit();
};

template <class T>
class AbstractApplicationMgr : public TMonoSingleton<T> {
public:
    // Invoked once per frame when set; not guarded.
    Run<> onApplicationUpdate;

    // The language manager first, then the three start steps. Exceptions are
    // not caught here.
    void StartApp() {
        ApplicationStart::InitLanguage();
        InitThirdLibConfig();
        InitAppEnvironment();
        StartGame();
    }

protected:
    // The game's start steps, in this order; empty here.
    virtual void InitThirdLibConfig() {}
    virtual void InitAppEnvironment() {}
    virtual void StartGame() {}

    void OnFirstRun() override { StartApp(); }
    void OnFrame() override {
        if (onApplicationUpdate) onApplicationUpdate();
    }
    void OnAppFocus(bool focused) override { ApplicationStart::SendFocus(focused); }
    void OnAppPause(bool paused) override { ApplicationStart::SendPause(paused); }
    void OnAppQuit() override { ApplicationStart::SendQuit(); }
};

}  // namespace Ostra
