/*
 * Looks a row up in the table's cache, which keeps owning it.
 */
#include "services/platform/social/TDSocialAdapter.h"

namespace Ostra {

const TDSocialAdapter* TDSocialAdapterTable::GetData(std::string_view key) {
    auto* entry = Store().m_DataCache.find(key);
    return entry ? entry->second.get() : nullptr;
}

}  // namespace Ostra
