/*
 * Clicks are sent straight to the buttons, and the audio output's record tells which clips were
 * started. Played steps one frame, collects the clips and empties the record, so each call reports
 * just what came since the one before. The default sound and the overall switch are static and
 * shared by all sound buttons, so the fixture sets them before each test and puts them back
 * afterwards.
 */
#include "framework/ui/audio/SoundButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "framework/ui/audio/AudioMgr.h"
#include "platform/audio/AudioOutput.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/testing/UiKitTestSupport.h"

namespace Ostra {
namespace {

class SoundButtonTest : public Testing::UiKitWorld {
protected:
    void SetUp() override {
        // Each clip is 100 samples at 1000 a second, a tenth of a second.
        for (const char* name : {"click", "own", "compo"})
            builtIns.Write(std::string("Sound/") + name + ".wav", Hostrun::Testing::MakeWav(1, 1000, 100));
        Hostrun::BuiltIns::SetFolder(builtIns.path());
        SoundButton::defaultClickSound("Resources/Sound/click");
        SoundButton::enableSoundButton(true);
    }
    void TearDown() override {
        SoundButton::defaultClickSound("");
        SoundButton::enableSoundButton(true);
        Hostrun::BuiltIns::SetFolder("");
    }
    // Clips asked to play, one frame after the clicks (the clips load then).
    std::vector<std::string> Played() {
        world.Step(0.05);
        std::vector<std::string> out;
        for (const auto& r : Hostrun::AudioOutput::Current().record())
            if (r.event == Hostrun::AudioEvent::Play) out.push_back(r.clip);
        // Without this, the clips of earlier clicks would show up again in the next comparison.
        Hostrun::AudioOutput::Current().backend().ClearRecord();
        return out;
    }
    static void Click(Hostrun::Button* b) {
        Hostrun::PointerEventData data;
        b->OnPointerClick(data);
    }

    Hostrun::Testing::TempFolder builtIns;
};

TEST_F(SoundButtonTest, AButtonPlaysItsOwnSoundOrTheDefaultWhileBothSwitchesAreOn) {
    auto* button = Hostrun::Scenit::Create("Button")->AddBehaviour<SoundButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Each row differs from a playing case in one setting, so a failure points to the rule that
    // broke.
    struct Case {
        const char* what;
        std::string own;
        bool useDefault, buttonOn, allOn;
        std::vector<std::string> played;
    } cases[] = {
        {"no own sound: the default", "", true, true, true, {"click"}},
        {"its own sound", "Resources/Sound/own", true, true, true, {"own"}},
        {"no own sound, no default", "", false, true, true, {}},
        {"this button silenced", "Resources/Sound/own", true, false, true, {}},
        {"every sound button silenced", "Resources/Sound/own", true, true, false, {}},
    };
    for (const Case& c : cases) {
        button->m_ClickSound = c.own;
        button->m_UseDefaultSound = c.useDefault;
        button->isSoundEnable(c.buttonOn);
        SoundButton::enableSoundButton(c.allOn);
        Click(button);
        EXPECT_EQ(Played(), c.played) << c.what;
    }
    // One click per row makes five, including the rows that play nothing.
    EXPECT_EQ(clicks, 5) << "the button's own click runs whatever the sound";
}

TEST_F(SoundButtonTest, TheSoundComponentListensToItsButtonOnlyWhileEnabled) {
    Hostrun::Scenit* s = Hostrun::Scenit::Create("Button");
    auto* button = s->AddBehaviour<Hostrun::Button>();
    auto* compo = s->AddBehaviour<ButtonSoundCompo>();
    // The component has no sound name yet, so the first click falls back to the default.
    Click(button);
    EXPECT_EQ(Played(), std::vector<std::string>{"click"});
    compo->soundName = "Resources/Sound/compo";
    Click(button);
    EXPECT_EQ(Played(), std::vector<std::string>{"compo"});
    compo->SetEnabled(false);
    Click(button);
    EXPECT_EQ(Played(), std::vector<std::string>{});
    compo->SetEnabled(true);
    Click(button);
    // Exactly one clip shows that enabling again added one listener, and that disabling had
    // removed the earlier one.
    EXPECT_EQ(Played(), std::vector<std::string>{"compo"});
}

}  // namespace
}  // namespace Ostra
