#pragma once
// The battle HUD: the power bar and its number, one soldier card per
// deployment slot, the round (or endless level) label, the sign-in bonus
// icons, the first-play countdown, the level-box button, and the give-up
// (endless only), double-power and kill-all buttons, the last two paid for
// by a rewarded video. It holds no rules: it reads the battle's rules state
// through the battle manager, sends the deployment, give-up, double-power
// and kill-all requests as game events and listens to the battle's.
//
// Opened by the scene flow right after the battle started, with
// [bool isEndless]; closed (and destroyed) when the battle scene is left.
// A video request pauses the battle until the ad manager answers, whatever
// the answer. New players are shown a fixed series of popup hints.
//
// Template: the named parts below (kPart...), and the field "atlas", the
// folder of the soldier icons. Main thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/pages/AbstractPanel.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"

namespace Hostrun {
class Button;
class Image;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class BattleData;

// One soldier card: the whole card is its button; its icon, cost and the
// count of its groups on the field against their cap. Template parts: the
// card's own button, "Icon", "Cost" and "Count".
class ChooseSoliderItem : public Hostrun::Behaviour {
public:
    static constexpr float kHintStep = 0.1f;

    Hostrun::Handle<Hostrun::Button> m_BtnChoose;
    Hostrun::Handle<Hostrun::UiText> m_TxtPower;
    Hostrun::Handle<Hostrun::Image> m_ImgIcon;
    Hostrun::Handle<Hostrun::UiText> m_TxtCount;

    int32_t id() const { return m_Id; }
    // -1 hides the card; any other id shows that soldier with 0 groups of
    // its cap and starts the card's hints.
    void OpenUI(int32_t id, std::string_view atlas);
    // The reaction to the chosen soldier: none.
    void UpdateUI(int32_t id) { (void)id; }
    void ShowCount(int32_t groups, int32_t cap);
    // Sends OnChooseNextSolider with the card's soldier.
    void OnClickChoose();

    // Step `step` of the card's popup hints (1 to 6): steps 1 to 3 start
    // when the card opens, 4 to 6 when the power bar's hint was tapped; each
    // but the fourth waits 0.1 s of game time first.
    void StartHintStep(int step);

    // Reads the card's parts, once; the panel asks before the card wakes.
    void FindParts();
    void OnCreated() override;

private:
    Hostrun::Routine HintStep(int step);
    void RunHintStep(int step);
    // Asks for `hint` at `target`; a tap runs `then`.
    void Hint(int32_t hint, Hostrun::Scenit* target, std::function<void(ChooseSoliderItem&)> then);

    int32_t m_Id = -1;
};

class GamingPanel : public Ostra::AbstractPanel {
public:
    static constexpr int32_t kDoublePowerHintTicks = 10;
    static constexpr float kBoxDelay = 3;

    // The parts of the template.
    static constexpr std::string_view kPartLevel = "Top/TxtLevel";
    static constexpr std::string_view kPartGiveUp = "Top/BtnGiveUp";
    static constexpr std::string_view kPartAtkBuff = "Top/Buffs/Atk";
    static constexpr std::string_view kPartHpBuff = "Top/Buffs/Hp";
    static constexpr std::string_view kPartSoliderBuff = "Top/Buffs/Solider";
    static constexpr std::string_view kPartNewPlayTime = "Top/TxtNewPlayTime";
    static constexpr std::string_view kPartBox = "Top/BtnBox";
    static constexpr std::string_view kPartPowerFill = "Bottom/Power/Fill";
    static constexpr std::string_view kPartPower = "Bottom/Power/TxtPower";
    static constexpr std::string_view kPartCards = "Bottom/Cards";
    static constexpr std::string_view kPartTrial = "Top/Trial";
    static constexpr std::string_view kPartGuide = "Bottom/Guide";
    static constexpr std::string_view kPartDoublePower = "Bottom/BtnDoublePower";
    static constexpr std::string_view kPartPowerTime = "Bottom/BtnDoublePower/TxtPowerTime";
    static constexpr std::string_view kPartPowerAds = "Bottom/BtnDoublePower/Ads";
    static constexpr std::string_view kPartPowerPar = "Bottom/BtnDoublePower/Par";
    static constexpr std::string_view kPartKillAll = "Bottom/BtnKillAll";

    Hostrun::Handle<Hostrun::UiText> m_TxtLevel;
    Hostrun::Handle<Hostrun::Image> m_ImgPowerFill;
    Hostrun::Handle<Hostrun::UiText> m_TxtPower;
    std::vector<Hostrun::Handle<ChooseSoliderItem>> m_LstSoliders;
    Hostrun::Handle<Hostrun::Scenit> m_ObjGuide;
    Hostrun::Handle<Hostrun::Button> m_BtnGiveUp;
    Hostrun::Handle<Hostrun::Button> m_BtnDoubePower;
    Hostrun::Handle<Hostrun::Button> m_BtnKillAll;
    Hostrun::Handle<Hostrun::UiText> m_TxtPowerTime;
    Hostrun::Handle<Hostrun::Scenit> m_ObjPowerAds;
    Hostrun::Handle<Hostrun::Scenit> m_ObjPowerPar;
    Hostrun::Handle<Hostrun::Scenit> m_AtkBuffIcon, m_hpBuffIcon, m_soliderBuffIcon;
    Hostrun::Handle<Hostrun::UiText> m_TxtNewPlayTime;
    Hostrun::Handle<Hostrun::Button> m_ButtonBox;
    Hostrun::Handle<ChooseSoliderItem> m_TrialSolider;

    bool isEndless() const { return m_IsEndless; }
    int32_t guideTick() const { return m_GuideTick; }
    const std::string& atlas() const { return m_Atlas; }

    void OnClickGiveUp();
    void OnClickDoublePower();
    void OnClickKillAll();
    // Double power granted (a video's reward or the level-2 hint).
    void GrantDoublePower();
    // The level box's button, shown 3 s of real time from now.
    void ShowBox(const LevelBoxInfo& info);

    void OnFrame() override;
    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    void OnChooseNextSolider(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnPowerChange(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnCreateSolider(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnEndlessPassLevel(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnBasementDangers(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnTrialSolider(int32_t key, std::span<const Hostrun::Boxed> args);
    void OnCloseLevelBox(int32_t key, std::span<const Hostrun::Boxed> args);
    // Pauses the battle and asks for the video of `tag`; `grant` on its reward.
    void AskVideo(std::string_view tag, std::function<void()> grant);
    Hostrun::Routine PowerHintSteps();
    // Endless: the double power's time left, or the button back once it ran out.
    void ShowPowerTime();
    static BattleData* Battle();

    std::string m_Atlas;
    bool m_IsEndless = false;
    int32_t m_GuideTick = 0;
    float m_NewPlayTimer = 0;
    float m_NewPlayInterval = 0.1f;
    // A video request paused the battle and has not answered yet.
    bool m_VideoPaused = false;
};

}  // namespace Tambro::Game
