#pragma once
// The start sequence of the battle's looks (effects, bars, camera, tween and
// frame components, render helpers): an application calls it once before
// templates load. It runs the UI library's start, allows the engine's
// renderer types, and allows these behaviours by name in templates:
// ParticleCtrller, PosRendererSorter, WorldUIPanel, WorldUI_Hp,
// WorldUI_AddCoin, GameCamMgr, SeqAnim, SequenceAnim, ImageFrameAnim,
// SpriteRenderFrameAnim, RenderCamMgr, CameraCutPiexlWithOutRole and the
// three shader finders. Calling it again changes nothing.
namespace Tambro::Game {

void RegisterBattleViewTypes();

}  // namespace Tambro::Game
