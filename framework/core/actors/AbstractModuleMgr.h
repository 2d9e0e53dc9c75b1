#pragma once
// An actor that also registers every module component under its class name
// (without namespace). A second module of a registered name stays added to
// the actor but is not registered. Removing a component does not unregister
// it; a registered scene module that the engine has destroyed reads as absent.
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/actors/AbstractActor.h"
#include "framework/core/actors/AbstractModule.h"

namespace Ostra {

class AbstractModuleMgr : public AbstractActor {
  public:
    // The module registered under that class name, or null.
    IModule* GetModule(std::string_view name) const;

  protected:
    void OnAddCom(ICom* com) override;
    virtual void OnModuleRegister(IModule* /*module*/) {}

  private:
    struct Registered {
        IModule* module;
        Hostrun::Handle<Hostrun::Behaviour> scene;
    };
    std::unordered_map<std::string, Registered> m_ModuleMgrMap;
};

}  // namespace Ostra
