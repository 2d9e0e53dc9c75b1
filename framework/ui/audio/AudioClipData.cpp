/*
 * Keeps an ordered list of clip handles with a name-to-clip map beside it. Indexing, random picks
 * and sorting work on the list, while Find and the duplicate check in AddAudioClip work on the
 * map. Read only fills the list and marks the map stale, so the map is built on first need.
 * Sorting leaves the map alone, as it holds handles and not positions.
 */
#include "framework/ui/audio/AudioClipData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/assets/BuiltIns.h"
#include "framework/core/math/RandomHelper.h"

namespace Ostra {

using Hostrun::SoundAsset;

std::vector<SoundAsset*> AudioClipData::audioClipList() const {
    std::vector<SoundAsset*> out;
    for (const auto& h : m_AudioClips) out.push_back(h.get());
    return out;
}

void AudioClipData::AddAudioClip(SoundAsset* clip) {
    if (!clip) return;
    // After a Read the map is stale; without the rebuild a clip already listed could be added
    // again.
    if (!m_MapBuilt) BuildMap();
    if (m_AudioMap.contains(clip->name())) return;
    m_AudioClips.emplace_back(clip);
    m_AudioMap.emplace(clip->name(), clip);
}

void AudioClipData::ClearAllData() {
    m_AudioClips.clear();
    m_AudioMap.clear();
    m_MapBuilt = true;
}

void AudioClipData::BuildMap() {
    m_AudioMap.clear();
    // From the last to the first, each overwriting: the first of a name wins.
    for (auto it = m_AudioClips.rbegin(); it != m_AudioClips.rend(); ++it)
        if (SoundAsset* clip = it->get()) m_AudioMap[clip->name()] = clip;
    m_MapBuilt = true;
}

SoundAsset* AudioClipData::Find(std::string_view clipName) {
    if (clipName.empty()) return nullptr;
    if (!m_MapBuilt) BuildMap();
    auto it = m_AudioMap.find(std::string(clipName));
    return it == m_AudioMap.end() ? nullptr : it->second.get();
}

SoundAsset* AudioClipData::GetAudioClip(size_t index) const {
    return index < m_AudioClips.size() ? m_AudioClips[index].get() : nullptr;
}

SoundAsset* AudioClipData::GetRandomClip() const {
    if (m_AudioClips.empty()) return nullptr;
    // GetAudioClip checks the index again, so a value outside the list gives null.
    return GetAudioClip(static_cast<size_t>(RandomHelper::Range(0, static_cast<int>(m_AudioClips.size()))));
}

int AudioClipData::GetNumFromFileName(std::string_view fileName) {
    size_t at = fileName.rfind('_');
    if (at == std::string_view::npos) return -1;
    std::string_view digits = fileName.substr(at + 1);
    int value = 0;
    // "hit_3x" stops at the x, short of the end, and "hit_99999999999" sets the error, so both
    // give -1.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return -1;
    return value;
}

int AudioClipData::AudioClipComparor(const SoundAsset* a, const SoundAsset* b) {
    int na = a ? GetNumFromFileName(a->name()) : -1;
    int nb = b ? GetNumFromFileName(b->name()) : -1;
    if (na < 0 || nb < 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(int64_t{na} - nb, INT_MIN, INT_MAX));
}

// Each clip moves left while its left neighbour has a larger number: 10, 2, 1 becomes 2, 10, 1,
// then 2, 1, 10, then 1, 2, 10. A name without a number stops the walk, so clips never pass it.
void AudioClipData::SortAsFileName() {
    // "Equal to everything" is no ordering std::sort may be given.
    for (size_t i = 1; i < m_AudioClips.size(); ++i)
        for (size_t k = i; k > 0 && AudioClipComparor(m_AudioClips[k - 1].get(), m_AudioClips[k].get()) > 0; --k)
            std::swap(m_AudioClips[k - 1], m_AudioClips[k]);
}

void AudioClipData::Read(const nlohmann::json& j) {
    auto it = j.find("m_AudioClips");
    // A missing key leaves the present list as it is.
    if (it == j.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"m_AudioClips\": not a list of sound paths");
    m_AudioClips.clear();
    // Marked before the loop, so even a load that throws halfway leaves no old map in use.
    m_MapBuilt = false;
    for (const auto& path : *it) {
        if (!path.is_string()) throw std::runtime_error("\"m_AudioClips\": not a list of sound paths");
        auto* clip = Hostrun::BuiltIns::Load<SoundAsset>(path.get<std::string>());
        if (!clip) throw std::runtime_error("\"m_AudioClips\": no sound at \"" + path.get<std::string>() + "\"");
        m_AudioClips.emplace_back(clip);
    }
}

}  // namespace Ostra
