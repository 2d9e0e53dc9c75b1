#include "start/UiKitTypes.h"

#include "assets/Asset.h"
#include "audio/AudioClipData.h"
#include "audio/SoundButton.h"
#include "scene/Registry.h"

namespace Ostra {

void RegisterUiKitTypes() {
    auto& behaviours = Hostrun::Registry<Hostrun::Behaviour>::Global();
    behaviours.Add<SoundButton>();
    behaviours.Add<ButtonSoundCompo>();

    auto& configs = Hostrun::Registry<Hostrun::ConfigAsset>::Global();
    configs.Add<AudioClipData>();
}

}  // namespace Ostra
