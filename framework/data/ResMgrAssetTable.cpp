// The asset table's side of the registry. The asset table's code owns this
// file: ReloadABTable loads the shipped and downloaded packages, runs the
// new-install check and installs the table (ResFactory::SetAssetTable).
// Until that code is here the table stays empty and names resolve by prefix.
#include "ResMgr.h"

namespace Ostra {

void ResMgr::ReloadABTable() {}

}  // namespace Ostra
