/*
 * Keeps an adapter's configuration entry and makes adapters by class name from one shared map of
 * factories. InitWithConfig stores the entry before it calls DoAdapterInit, so an override can
 * already read the entry and the priority.
 */
#include "services/analytics/sdk/SDKAdapter.h"

#include "services/analytics/config/SDKConfig.h"

namespace Ostra {

int32_t AbstractSDKAdapter::GetPriorityScore() { return m_AdapterConfig ? m_AdapterConfig->priority : 0; }

bool AbstractSDKAdapter::InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) {
    // Only the address is kept, so the entry must outlive the adapter's use of it.
    m_AdapterConfig = &adapterConfig;
    return DoAdapterInit(config, adapterConfig);
}

bool AbstractSDKAdapter::DoAdapterInit(const SDKConfig& /*config*/, const SDKAdapterConfig& /*adapterConfig*/) {
    return true;
}

SDKAdapterRegistry& SDKAdapterRegistry::Global() {
    static SDKAdapterRegistry registry;
    return registry;
}

void SDKAdapterRegistry::Register(std::string fullClassName, Factory factory) {
    // An empty factory removes the name instead of being stored, which lets Create call what it
    // finds without a check.
    if (!factory) {
        Unregister(fullClassName);
        return;
    }
    m_Factories.insert_or_assign(std::move(fullClassName), std::move(factory));
}

void SDKAdapterRegistry::Unregister(std::string_view fullClassName) {
    if (auto it = m_Factories.find(fullClassName); it != m_Factories.end()) m_Factories.erase(it);
}

bool SDKAdapterRegistry::Contains(std::string_view fullClassName) const {
    return m_Factories.find(fullClassName) != m_Factories.end();
}

std::unique_ptr<ISDKAdapter> SDKAdapterRegistry::Create(std::string_view fullClassName) const {
    auto it = m_Factories.find(fullClassName);
    return it == m_Factories.end() ? nullptr : it->second();
}

}  // namespace Ostra
