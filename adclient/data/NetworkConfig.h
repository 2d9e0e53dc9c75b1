#pragma once
// Per-network settings for ad units. NetworkConfig is the extension point of
// a network's own settings: a kind made for one network sets its Java object
// (Android) or native handle (iOS), or wraps another configuration whose
// objects it hands on. The base sets none of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/java/Java.h"

namespace CorvaneAdSdk::Api {

class NetworkConfig {
  public:
    virtual ~NetworkConfig() = default;
    // The inner configuration's object when there is one, else its own.
    virtual Hostrun::JavaObject ToAndroidJavaObject() const;
    virtual intptr_t ToiOSIntPrt() const;

  protected:
    std::shared_ptr<NetworkConfig> baseConfig_;
    Hostrun::JavaObject javaObject_;
    intptr_t iosHandle_ = 0;
};

class NetworkConfigs {
  public:
    // An absent configuration is ignored.
    void AddConfig(std::shared_ptr<NetworkConfig> config) {
        if (config) configs_.push_back(std::move(config));
    }
    const std::vector<std::shared_ptr<NetworkConfig>>& GetConfigList() const { return configs_; }

  private:
    std::vector<std::shared_ptr<NetworkConfig>> configs_;
};

}  // namespace CorvaneAdSdk::Api
