#pragma once
// Base of the kinds whose assets the engine unloads one by one.
#include "framework/data/resources/AbstractRes.h"

namespace Ostra {

class BaseRes : public AbstractRes {
  protected:
    // Unloads the held asset and forgets it.
    void OnReleaseRes() override;
};

}  // namespace Ostra
