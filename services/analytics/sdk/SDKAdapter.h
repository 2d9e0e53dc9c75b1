#pragma once
// The contract of every outside SDK's adapter: set up from its entry of the
// SDK configuration (ISDKAdapter), usually through the base that keeps the
// entry (AbstractSDKAdapter), and made by its full class name from the
// registry that each adapter's library fills at its start:
//
//   SDKAdapterRegistry::Global().Add<ThinkingDataAdapter>("Ostra.ThinkingDataAdapter");
//   std::unique_ptr<ISDKAdapter> made = SDKAdapterRegistry::Global().Create(entry.adapterClassName());
//
// A manager then checks the kind it needs (dynamic_cast to its adapter
// interface) and calls InitWithConfig. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Ostra {

class SDKConfig;
class SDKAdapterConfig;

class ISDKAdapter {
public:
    virtual ~ISDKAdapter() = default;
    virtual int32_t GetPriorityScore() = 0;
    // True when the adapter is set up and may be registered.
    virtual bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) = 0;
};

class AbstractSDKAdapter : public ISDKAdapter {
public:
    // The entry's priority; 0 before set-up.
    int32_t GetPriorityScore() override;
    // Keeps the entry, then answers DoAdapterInit.
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;
    // The entry it was set up with (it belongs to the configuration), or null.
    const SDKAdapterConfig* adapterConfig() const { return m_AdapterConfig; }

protected:
    // Starts the SDK; whether it could. True here.
    virtual bool DoAdapterInit(const SDKConfig& config, const SDKAdapterConfig& adapterConfig);

    const SDKAdapterConfig* m_AdapterConfig = nullptr;
};

// What the singleton managers that also answer ISDKAdapter throw: they are
// not set up from an entry.
class NotImplemented : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class SDKAdapterRegistry {
public:
    using Factory = std::function<std::unique_ptr<ISDKAdapter>()>;

    static SDKAdapterRegistry& Global();

    // Makes `fullClassName` name a new T. A later registration of the name
    // replaces the earlier one.
    template <class T>
        requires std::is_base_of_v<ISDKAdapter, T> && std::is_default_constructible_v<T>
    void Add(std::string fullClassName) {
        Register(std::move(fullClassName), [] { return std::unique_ptr<ISDKAdapter>(std::make_unique<T>()); });
    }
    void Register(std::string fullClassName, Factory factory);
    void Unregister(std::string_view fullClassName);
    bool Contains(std::string_view fullClassName) const;
    // A new adapter of the class, or null for a name outside the registry.
    std::unique_ptr<ISDKAdapter> Create(std::string_view fullClassName) const;

private:
    std::map<std::string, Factory, std::less<>> m_Factories;
};

}  // namespace Ostra
