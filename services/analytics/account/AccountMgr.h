#pragma once
// The device's identity and the platform's request codec: the open UDID that
// the analytics hub adds to its common data, the OS version, and the
// compression plus encryption of request texts with its inverse. Init picks
// the adapter of the platform the engine reports: Android's asks the game's
// own activity class ("<application id>.HostrunPlayerActivity") through the
// Java bridge, iOS's answers fixed values, and everywhere else (this desktop)
// the default one answers from the engine.
//
// What a caller must know: before Init there is no adapter, and every
// operation logs an error and answers nothing; the SDK start-up calls Init at
// the first permission answer, before the game goes on. A Java failure
// reaches the caller as the bridge's JavaException. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/app/Singleton.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class IAccountAdapter {
public:
    virtual ~IAccountAdapter() = default;
    virtual std::string GetOpenUdid() = 0;
    virtual int32_t GetSystemVersion() = 0;
    // Empty for "nothing".
    virtual std::vector<uint8_t> Encrypt(const std::string& json) = 0;
    virtual std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& data) = 0;
};

class AndroidAccountAdapter : public AbstractSDKAdapter, public IAccountAdapter {
public:
    static constexpr std::string_view kActivitySuffix = ".HostrunPlayerActivity";
    // Looked up again at every call.
    static std::string ActivityClassName();

    std::string GetOpenUdid() override;
    int32_t GetSystemVersion() override;
    // HttpCompress, then HttpEncrypt of the compressed bytes.
    std::vector<uint8_t> Encrypt(const std::string& json) override;
    std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& data) override;
};

class IOSAccountAdapter : public AbstractSDKAdapter, public IAccountAdapter {
public:
    std::string GetOpenUdid() override { return "openudid"; }
    int32_t GetSystemVersion() override { return 0; }
    std::vector<uint8_t> Encrypt(const std::string&) override { return {}; }
    std::vector<uint8_t> Decrypt(const std::vector<uint8_t>&) override { return {}; }
};

class DefauleAccountAdapter : public AbstractSDKAdapter, public IAccountAdapter {
public:
    // The engine's device unique identifier.
    std::string GetOpenUdid() override;
    int32_t GetSystemVersion() override { return 30; }
    std::vector<uint8_t> Encrypt(const std::string&) override { return {}; }
    std::vector<uint8_t> Decrypt(const std::vector<uint8_t>&) override { return {}; }
};

class AccountMgr : public TSingleton<AccountMgr>, public ISDKAdapter {
public:
    // The platform's adapter, replacing any earlier one.
    void Init();
    IAccountAdapter* adapter() const { return m_Adapter.get(); }

    std::string GetOpenUdid();
    int32_t GetSystemVersion();
    std::vector<uint8_t> Encrypt(const std::string& json);
    std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& data);

    // Not set up from an entry: both throw NotImplemented.
    int32_t GetPriorityScore() override;
    bool InitWithConfig(const SDKConfig& config, const SDKAdapterConfig& adapterConfig) override;

    // Forgets the adapter (tests).
    void Reset() { m_Adapter.reset(); }

private:
    IAccountAdapter* Adapter(const char* operation);

    static inline std::unique_ptr<IAccountAdapter> m_Adapter;
};

}  // namespace Ostra
