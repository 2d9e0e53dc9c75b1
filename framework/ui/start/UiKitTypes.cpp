#include "start/UiKitTypes.h"

#include "assets/Asset.h"
#include "audio/AudioClipData.h"
#include "audio/SoundButton.h"
#include "helpers/CameraSizeAdjuster.h"
#include "helpers/PositionAdjuster.h"
#include "helpers/RectHelpers.h"
#include "scene/Registry.h"
#include "world/FollowTarget.h"
#include "world/WorldMgr.h"
#include "world/WorldUI.h"

namespace Ostra {

void RegisterUiKitTypes() {
    auto& behaviours = Hostrun::Registry<Hostrun::Behaviour>::Global();
    behaviours.Add<SoundButton>();
    behaviours.Add<ButtonSoundCompo>();
    behaviours.Add<WorldUIBindPos>();
    behaviours.Add<WorldUIBindTransform>();
    behaviours.Add<WorldRoot>();
    behaviours.Add<FollowTarget>();
    behaviours.Add<RectTransformModify>();
    behaviours.Add<SizeAdjuster>();
    behaviours.Add<PositionAdjuster>();
    behaviours.Add<CameraSizeAdjuster>();

    auto& configs = Hostrun::Registry<Hostrun::ConfigAsset>::Global();
    configs.Add<AudioClipData>();
}

}  // namespace Ostra
