#pragma once
// The game's commands that show words:
//   MyGuideWordsCommand:<close flag>,<key>,#<finder>|null,<x|y|z>|null[,Top|Bottom]
//       opens MyGuideWordsPanel (UI id 11) with all its parameters, in the
//       Top range, or the range a fifth parameter names (any other value
//       opens nothing); never ends its step
//   CharaWordsCommand:<close flag>,<key>[,#<finder>[,<x|y|z>[,#<hand from>[,#<hand to>]]]]
//       opens GuideWordsPanel (UI id 2) in the Top range with all its
//       parameters; never ends its step
//   UpgradeWeaponCommand:<bool>,<int>
//       opens MyGuideUpgradeButtonPanel (UI id 13) with its parameters and
//       closes it at the end (not registered: no table can name it)
//   FloatWordsCommand:<key>
//       shows the key's text as a toast and ends its step at once
// The words panels hide with their animation at the end of the step when the
// close flag is set or the step was interrupted. An empty parameter list logs
// "<class> Init With Invalid Param." ("Init With Invalid Param." for the
// toast) and sets nothing; a value that is no text where a text belongs is
// logged, and what came before it stays. Main thread only.
#include <cstdint>
#include <string>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "game/flow/ids/UIID.h"

namespace Tambro::Game {

// Opens one words panel with the command's whole parameter array.
class WordsPanelCommand : public Ostra::AbstractGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;
    bool needClose() const { return m_NeedClose; }

protected:
    WordsPanelCommand(const char* className, UIID panel) : m_ClassName(className), m_Panel(panel) {}
    void OnStart() override;
    void OnFinish(bool forceClean) override;
    // Opens the panel with m_Params, in the range the command picks.
    virtual void Open();

    const char* m_ClassName;
    UIID m_Panel;
    bool m_NeedClose = true;
    Ostra::ParamArray m_Params;
};

class MyGuideWordsCommand : public WordsPanelCommand {
public:
    MyGuideWordsCommand() : WordsPanelCommand("MyGuideWordsCommand", UIID::MyGuideWordsPanel) {}

protected:
    void Open() override;
};

class CharaWordsCommand : public WordsPanelCommand {
public:
    CharaWordsCommand() : WordsPanelCommand("CharaWordsCommand", UIID::GuideWordsPanel) {}
};

class UpgradeWeaponCommand : public Ostra::AbstractGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;

protected:
    void OnStart() override;
    void OnFinish(bool forceClean) override;

private:
    Ostra::ParamArray m_Params;
};

class FloatWordsCommand : public Ostra::AbstractGuideCommand {
public:
    void SetParam(const Ostra::ParamArray* pv) override;
    const std::string& word() const { return m_Word; }

protected:
    void OnStart() override;

private:
    std::string m_Word;
};

}  // namespace Tambro::Game
