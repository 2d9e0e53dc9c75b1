/*
 * Fills and queries the list behind an interactive area, and turns the bytes of a template image
 * into a decoded image or an error.
 */
#include "adclient/layout/NativeAdLayout.h"

#include <algorithm>

#include "platform/assets/Asset.h"

namespace CorvaneAdSdk::Api {

std::shared_ptr<InteractiveArea> InteractiveArea::Builder() {
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<InteractiveArea>(new InteractiveArea());
}

std::shared_ptr<InteractiveArea> InteractiveArea::All() {
    // A fresh area on each call, so a caller may add views to it without changing another's.
    auto area = Builder();
    area->AddTitle()
        .AddSubTitle()
        .AddBody()
        .AddAdvertiser()
        .AddCallToAction()
        .AddIconLayout()
        .AddMediaViewLayout()
        .AddRatingBar()
        .AddRatingTextView()
        .AddPrice()
        .AddStore();
    return area;
}

InteractiveArea& InteractiveArea::Add(InteractiveView view) {
    views_.push_back(view);
    return *this;
}

bool InteractiveArea::Has(InteractiveView view) const {
    return std::find(views_.begin(), views_.end(), view) != views_.end();
}

}  // namespace CorvaneAdSdk::Api

namespace CorvaneAdSdk::Common {

std::unique_ptr<Hostrun::ImageAsset> Utils::GetTexture2DFromByteArray(
    std::optional<std::string_view> bytes) {
    // Only an absent value returns null here; a present but empty view still goes to the decoder.
    if (!bytes) return nullptr;
    auto image = Hostrun::ImageAsset::DecodePng(*bytes);
    if (!image)
        throw InvalidOperationError(
            "Could not load custom native template\r\n                        image asset as "
            "texture");
    return image;
}

}  // namespace CorvaneAdSdk::Common
