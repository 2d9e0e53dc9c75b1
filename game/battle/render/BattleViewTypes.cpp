/*
 * Makes the battle's view components known to the scene engine, so that a template naming one of
 * them as a behaviour type can have it built. Control runs straight through: the UI library starts
 * first, the engine's own render types follow, and the battle's types are then added to the one
 * global registry.
 */
#include "game/battle/render/BattleViewTypes.h"

#include "game/battle/anim/FrameAnims.h"
#include "game/battle/anim/SeqAnims.h"
#include "game/battle/bars/WorldUIBars.h"
#include "game/battle/camera/GameCamMgr.h"
#include "game/battle/effects/ParticleCtrller.h"
#include "game/battle/effects/PosRendererSorter.h"
#include "game/battle/render/CameraCutPiexlWithOutRole.h"
#include "platform/render/Render.h"
#include "game/battle/render/RenderCamMgr.h"
#include "game/battle/render/ShaderFinders.h"
#include "platform/scene/Registry.h"
#include "framework/ui/start/UiLibrary.h"

namespace Tambro::Game {

void RegisterBattleViewTypes() {
    Ostra::UiLibrary::Start();
    Hostrun::RegisterRenderTypes();
    // Held by reference, so the additions land in the global registry itself.
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<ParticleCtrller>();
    r.Add<PosRendererSorter>();
    r.Add<WorldUIPanel>();
    r.Add<WorldUI_Hp>();
    r.Add<WorldUI_AddCoin>();
    r.Add<GameCamMgr>();
    r.Add<SeqAnim>();
    r.Add<SequenceAnim>();
    r.Add<ImageFrameAnim>("ImageFrameAnim");
    r.Add<SpriteRenderFrameAnim>("SpriteRenderFrameAnim");
    r.Add<RenderCamMgr>();
    r.Add<CameraCutPiexlWithOutRole>();
    r.Add<VeltriShaderFinder>();
    r.Add<VeltriUIShaderFinder>();
    r.Add<CustomShaderFinder>();
}

}  // namespace Tambro::Game
