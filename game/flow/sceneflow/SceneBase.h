#pragma once
// The game's three scenes and what a scene's logic and its controller
// promise. The scene switcher (SceneLogicMgr) holds one logic per scene; the
// controller behaviour placed in a scene announces itself to it when the
// scene is built, before the logic hears that the scene is loaded.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/scene/Boxed.h"

namespace Ostra::CustomExtensions {
template <class E>
struct EnumMember;
}

namespace Tambro::Game {

// Each value's name is the name of the engine scene loaded for it.
enum class SceneEnum : int32_t { Boots = 0, Home = 1, Game = 2 };

std::string_view SceneName(SceneEnum scene);
// The members by those names, for CustomExtensions::GetStringEnum.
std::span<const Ostra::CustomExtensions::EnumMember<SceneEnum>> EnumMembers(SceneEnum);

// A marker of scene controller behaviours.
class ISceneCtrller {
public:
    virtual ~ISceneCtrller() = default;
};

class ISceneBase {
public:
    virtual ~ISceneBase() = default;
    virtual void OnSceneCtrllerInited(ISceneCtrller* ctrller) = 0;
    virtual void OnSceneLoaded(std::span<const Hostrun::Boxed> args) = 0;
    virtual void OnSceneReset() = 0;
    virtual void OnSceneTick(float deltaTime) = 0;
    virtual void OnSceneClean() = 0;
};

// A module of a scene controller; none exists yet.
class IGameModule {
public:
    virtual ~IGameModule() = default;
    virtual void Init(ISceneCtrller* ctrller) = 0;
    virtual void Tick(float deltaTime) = 0;
    virtual void Clean() = 0;
    virtual void RegisterEvts() = 0;
    virtual void UnRegisterEvts() = 0;
};

}  // namespace Tambro::Game
