#include "start/UiKitTypes.h"

#include "assets/Asset.h"
#include "audio/AudioClipData.h"
#include "audio/SoundButton.h"
#include "effects/BookEffect.h"
#include "effects/ColorConfig.h"
#include "effects/MaterialAsset.h"
#include "effects/MeshEffects.h"
#include "effects/MeshUpdater.h"
#include "effects/ModelShow3D.h"
#include "effects/ShaderEffects.h"
#include "emoji/EmojiText.h"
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
    behaviours.Add<UIMeshModify>();
    behaviours.Add<Gradient>();
    behaviours.Add<TestMeshEffect>();
    behaviours.Add<SwitchAnimShaderEffect>();
    behaviours.Add<AlphaGradient>();
    behaviours.Add<EffectMask>();
    behaviours.Add<BookEffect>();
    behaviours.Add<MeshUpdater>();
    behaviours.Add<ModelShow3D>();
    behaviours.Add<EmojiText>();

    auto& configs = Hostrun::Registry<Hostrun::ConfigAsset>::Global();
    configs.Add<AudioClipData>();
    configs.Add<MaterialAsset>();
    configs.Add<MeshHolder>();
    configs.Add<ColorConfig>();
    configs.Add<CustomColorConfig>();
}

}  // namespace Ostra
