/*
 * Makes the UI kit's types known by name, in two global registries: behaviours, which templates
 * attach to scenits, and configuration assets, which are loaded as data. UiLibrary::Start calls
 * this along with the other registration functions, and the template tests call it on its own
 * after the engine's UI types.
 */
#include "framework/ui/start/UiKitTypes.h"

#include "platform/assets/Asset.h"
#include "framework/ui/audio/AudioClipData.h"
#include "framework/ui/audio/SoundButton.h"
#include "framework/ui/effects/BookEffect.h"
#include "framework/ui/effects/ColorConfig.h"
#include "framework/ui/effects/MaterialAsset.h"
#include "framework/ui/effects/MeshEffects.h"
#include "framework/ui/effects/MeshUpdater.h"
#include "framework/ui/effects/ModelShow3D.h"
#include "framework/ui/effects/ShaderEffects.h"
#include "framework/ui/emoji/EmojiText.h"
#include "framework/ui/helpers/CameraSizeAdjuster.h"
#include "framework/ui/helpers/PositionAdjuster.h"
#include "framework/ui/helpers/RectHelpers.h"
#include "platform/scene/Registry.h"
#include "framework/ui/world/FollowTarget.h"
#include "framework/ui/world/WorldMgr.h"
#include "framework/ui/world/WorldUI.h"

namespace Ostra {

void RegisterUiKitTypes() {
    // The list has to keep pace with the kit: a behaviour left out still compiles and works when
    // added from code, but a template can no longer create it by type name.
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

    // Configuration assets have a registry of their own, keyed by a different base type, so adding
    // one of these to the list above would not make it available to configuration files.
    auto& configs = Hostrun::Registry<Hostrun::ConfigAsset>::Global();
    configs.Add<AudioClipData>();
    configs.Add<MaterialAsset>();
    configs.Add<MeshHolder>();
    configs.Add<ColorConfig>();
    configs.Add<CustomColorConfig>();
}

}  // namespace Ostra
