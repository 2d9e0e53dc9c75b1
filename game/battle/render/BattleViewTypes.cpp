#include "render/BattleViewTypes.h"

#include "anim/FrameAnims.h"
#include "anim/SeqAnims.h"
#include "bars/WorldUIBars.h"
#include "camera/GameCamMgr.h"
#include "effects/ParticleCtrller.h"
#include "effects/PosRendererSorter.h"
#include "render/CameraCutPiexlWithOutRole.h"
#include "render/Render.h"
#include "render/RenderCamMgr.h"
#include "render/ShaderFinders.h"
#include "scene/Registry.h"
#include "start/UiLibrary.h"

namespace Tambro::Game {

void RegisterBattleViewTypes() {
    Ostra::UiLibrary::Start();
    Hostrun::RegisterRenderTypes();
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
