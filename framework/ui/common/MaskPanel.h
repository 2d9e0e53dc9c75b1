#pragma once
// The modal mask: a panel that blocks the panels below it. Dialogs open it as
// their dependant just under themselves (OpenDependPanel(EngineUI::MaskPanel,
// -1)); being a singleton, one instance serves them all, placed under the
// highest of them and closed with the last. Its template holds the graphics.
#include "framework/ui/pages/AbstractPanel.h"

namespace Ostra {

class MaskPanel : public AbstractPanel {};

}  // namespace Ostra
