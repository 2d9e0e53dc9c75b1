#pragma once
// Module bases: components that a module manager registers by class name.
#include "framework/core/actors/AbstractActor.h"

namespace Ostra {

// A marker: components that are modules.
class IModule {
  public:
    virtual ~IModule() = default;
};

class AbstractModule : public AbstractCom, public IModule {};

class AbstractMonoModule : public AbstractMonoCom, public IModule {};

}  // namespace Ostra
