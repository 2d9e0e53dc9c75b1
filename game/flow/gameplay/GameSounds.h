#pragma once
// Sound names in the game's tables and code ("BGM", "Click",
// "audio_coinsget1") are clip files under the package's Resources/Sound/;
// the audio manager takes resource names.
#include <string>
#include <string_view>

namespace Tambro::Game {

inline constexpr std::string_view kSoundFolder = "Resources/Sound/";

// "" stays "" (no sound).
inline std::string SoundRes(std::string_view name) {
    return name.empty() ? std::string() : std::string(kSoundFolder) + std::string(name);
}

}  // namespace Tambro::Game
