/*
 * Both conversions go to a wrapped configuration by virtual call, so its override, or its own
 * wrapped configuration, decides.
 */
#include "adclient/data/NetworkConfig.h"

namespace CorvaneAdSdk::Api {

Hostrun::JavaObject NetworkConfig::ToAndroidJavaObject() const {
    return baseConfig_ ? baseConfig_->ToAndroidJavaObject() : javaObject_;
}

intptr_t NetworkConfig::ToiOSIntPrt() const {
    return baseConfig_ ? baseConfig_->ToiOSIntPrt() : iosHandle_;
}

}  // namespace CorvaneAdSdk::Api
