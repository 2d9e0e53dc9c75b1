#pragma once
// A configuration asset listing sound clips, found by name or by index:
//   {"type": "AudioClipData", "m_AudioClips": ["Sound/hit_1", "Sound/hit_2"]}
// names built-in sound files; a path that holds no sound fails the asset's
// load with the path in the error. Names are expected to be unique: the first
// clip of a name wins. The numbers after the last underscore of the names
// order SortAsFileName ("hit_2" before "hit_10"); a name without one keeps
// its place against any other. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/scene/Object.h"

namespace Ostra {

class AudioClipData final : public Hostrun::ConfigAsset {
public:
    std::vector<Hostrun::SoundAsset*> audioClipList() const;
    bool isEmpty() const { return m_AudioClips.empty(); }

    // Null is ignored, and so is a clip whose name the list has already.
    void AddAudioClip(Hostrun::SoundAsset* clip);
    void ClearAllData();
    void BuildMap();
    Hostrun::SoundAsset* Find(std::string_view clipName);
    // Null outside the list.
    Hostrun::SoundAsset* GetAudioClip(size_t index) const;
    // Null for an empty list.
    Hostrun::SoundAsset* GetRandomClip() const;
    // By the numbers of the names (a stable insertion sort, as a name without
    // a number compares equal to everything).
    void SortAsFileName();
    // Number of a minus number of b, clamped to the int range; 0 when either
    // has no number.
    static int AudioClipComparor(const Hostrun::SoundAsset* a, const Hostrun::SoundAsset* b);
    // The decimal number after the last underscore; -1 without an underscore
    // or when what follows is not a whole number in the int range.
    static int GetNumFromFileName(std::string_view fileName);

    void Read(const nlohmann::json& fields) override;

private:
    std::vector<Hostrun::Handle<Hostrun::SoundAsset>> m_AudioClips;
    std::unordered_map<std::string, Hostrun::Handle<Hostrun::SoundAsset>> m_AudioMap;
    bool m_MapBuilt = false;
};

}  // namespace Ostra
