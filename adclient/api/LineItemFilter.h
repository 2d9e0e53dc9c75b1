#pragma once
// A caller's say on which line items the SDK may use, for every ad unit
// (CorvaneAds::SetLineItemFilter) or for one (the format objects'). The SDK
// asks it on its own threads, for as long as it holds it.
#include <memory>

#include "adclient/data/Data.h"

namespace CorvaneAdSdk::Api {

class LineItemFilter {
  public:
    virtual ~LineItemFilter() = default;
    virtual bool Accept(std::shared_ptr<LineItem> lineItem) = 0;
};

}  // namespace CorvaneAdSdk::Api
