#pragma once
// The game's start-up process, added to the game manager at its first frame:
// four steps, at most one passed per frame, the first passed no earlier than
// the frame after the one it began in (so the process ends at least four
// frames after it started, however fast the tables load):
//   InitEnvironmentNode  resources, application configuration, random seed;
//   LoadTableNode        adds the table module and waits until the tables
//                        are loaded;
//   InitModuleNode       ad data, the UI data, input, common-resource and
//                        guide modules, the colour module;
//   LoginNode            no login: passes at once.
// Each step logs "ExecuteNode:" and its class name when it runs.
#include <cstdint>

#include "framework/core/actors/AbstractStartProcess.h"
#include "framework/core/actors/ExecuteNode.h"

namespace Tambro::Game {

class TableModule;

class StartProcessModule : public Ostra::AbstractStartProcess {
public:
    void OnFrame() override;

protected:
    void InitExechuteContainer() override;
    void OnComStart() override;

private:
    // A behaviour added during the engine's first-run pass gets its per-frame
    // call in that same frame; the steps wait for the next.
    uint64_t m_StartFrame = 0;
};

class InitEnvironmentNode : public Ostra::ExecuteNode {
public:
    void OnBegin() override;
};

class LoadTableNode : public Ostra::ExecuteNode {
public:
    void OnBegin() override;
    void OnExecute() override;
    TableModule* tableModule() const { return m_TableModule; }

private:
    TableModule* m_TableModule = nullptr;
};

class InitModuleNode : public Ostra::ExecuteNode {
public:
    void OnBegin() override;
};

class LoginNode : public Ostra::ExecuteNode {
public:
    void OnExecute() override;
};

}  // namespace Tambro::Game
