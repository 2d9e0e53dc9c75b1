/*
 * Checks AudioClipData on clips made in memory and, in the last test, on configuration assets
 * loaded from a temporary folder. The fixture's Clip makes a named sound, and Names turns the list
 * into plain strings, so order and duplicates are compared in one step.
 */
#include "framework/ui/audio/AudioClipData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/BuiltIns.h"
#include "framework/ui/start/UiKitTypes.h"
#include "framework/ui/testing/UiKitTestSupport.h"

namespace Ostra {
namespace {

using Hostrun::SoundAsset;

class AudioClipDataTest : public Testing::UiKitWorld {
protected:
    SoundAsset* Clip(const std::string& name) {
        auto clip = std::make_unique<SoundAsset>(1, 1000, 1000);
        clip->SetName(name);
        return static_cast<SoundAsset*>(Hostrun::Assets::Adopt(std::move(clip)));
    }
    static std::vector<std::string> Names(const AudioClipData& data) {
        std::vector<std::string> out;
        for (SoundAsset* c : data.audioClipList()) out.push_back(c ? c->name() : "null");
        return out;
    }
};

TEST_F(AudioClipDataTest, NumbersComeFromAfterTheLastUnderscore) {
    // "big_hit_3" shows that the last underscore counts, "hit_3x" that the digits must reach the
    // end of the name, and the long number that overflow gives -1.
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"hit_12", 12}, {"big_hit_3", 3}, {"hit", -1},           {"hit_", -1},
        {"hit_x", -1},  {"hit_3x", -1},   {"hit_99999999999", -1}, {"_7", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioClipData::GetNumFromFileName(c.name), c.number) << c.name;
}

TEST_F(AudioClipDataTest, SortingByNumberKeepsUnnumberedNamesWhereTheyStand) {
    AudioClipData data;
    // Sorted as text, "hit_10" would come before "hit_2", so the expected order proves that
    // numbers are compared.
    for (const char* n : {"hit_10", "hit_2", "hit_1"}) data.AddAudioClip(Clip(n));
    data.SortAsFileName();
    EXPECT_EQ(Names(data), (std::vector<std::string>{"hit_1", "hit_2", "hit_10"}));

    AudioClipData mixed;
    for (const char* n : {"b_3", "intro", "b_1"}) mixed.AddAudioClip(Clip(n));
    mixed.SortAsFileName();  // "intro" compares equal to both: nothing moves
    EXPECT_EQ(Names(mixed), (std::vector<std::string>{"b_3", "intro", "b_1"}));
}

TEST_F(AudioClipDataTest, TheFirstClipOfANameWinsAndLookupsOfNothingGiveNull) {
    AudioClipData data;
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.GetRandomClip(), nullptr);
    SoundAsset* first = Clip("shot");
    data.AddAudioClip(first);
    // A second object of the same name, so the pointer check on Find tells which one was kept.
    data.AddAudioClip(Clip("shot"));
    data.AddAudioClip(nullptr);
    EXPECT_EQ(Names(data), std::vector<std::string>{"shot"});
    EXPECT_EQ(data.Find("shot"), first);
    EXPECT_EQ(data.Find(""), nullptr);
    EXPECT_EQ(data.Find("other"), nullptr);
    EXPECT_EQ(data.GetAudioClip(1), nullptr);
    // With one clip in the list the random pick has a single possible answer.
    EXPECT_EQ(data.GetRandomClip(), first);
    data.ClearAllData();
    EXPECT_TRUE(data.isEmpty());
    // Shows that the map is emptied along with the list.
    EXPECT_EQ(data.Find("shot"), nullptr);
}

TEST_F(AudioClipDataTest, TheAssetNamesBuiltInSoundsAndAMissingOneFailsItsLoad) {
    RegisterUiKitTypes();
    Hostrun::Testing::TempFolder builtIns;
    builtIns.Write("Sound/hit_1.wav", Hostrun::Testing::MakeWav(1, 1000, 10));
    // The same path twice: Read keeps duplicates in the list, unlike AddAudioClip.
    builtIns.Write("Clips.config", R"({"type": "AudioClipData", "m_AudioClips": ["Sound/hit_1", "Sound/hit_1"]})");
    builtIns.Write("Broken.config", R"({"type": "AudioClipData", "m_AudioClips": ["Sound/none"]})");
    Hostrun::BuiltIns::SetFolder(builtIns.path());
    auto* data = Hostrun::BuiltIns::Load<AudioClipData>("Clips");
    // Ends the test on failure, as the next lines dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Names(*data), (std::vector<std::string>{"hit_1", "hit_1"}));
    EXPECT_NE(data->Find("hit_1"), nullptr);
    std::string error;
    // The exception thrown by Read arrives here as a null result and an error text.
    EXPECT_EQ(Hostrun::BuiltIns::Load("Broken", &error), nullptr);
    EXPECT_NE(error.find("Sound/none"), std::string::npos) << error;
    Hostrun::BuiltIns::SetFolder("");
}

}  // namespace
}  // namespace Ostra
