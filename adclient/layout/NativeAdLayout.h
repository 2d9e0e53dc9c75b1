#pragma once
// How a native ad fills a mix view or a mix full-screen slot: the name of
// the app's layout to render it into and the interactive area, the views
// that react to a click. Plain values built by the caller; a bridge reads
// them when the format's SetNativeAdLayout converts them, so views added to
// an area later change what a layout holding it carries up to that moment.
// A bridge asks the Has tests, never the list: the order and the repetitions
// of the add calls do not reach the SDK.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Hostrun {
class ImageAsset;
}

namespace CorvaneAdSdk::Api {

enum class InteractiveView : int32_t {
    Title = 0,
    SubTitle = 1,
    Body = 2,
    Advertiser = 3,
    CallToAction = 4,
    IconLayout = 5,
    MediaViewLayout = 6,
    AdChoicesLayout = 7,
    RatingBar = 8,
    RatingTextView = 9,
    Price = 10,
    Store = 11,
    RootLayout = 12,
    CustomView = 13,
};

// Only grows: views are kept in the order added, duplicates too.
class InteractiveArea {
  public:
    static std::shared_ptr<InteractiveArea> Builder();
    // Every view but AdChoicesLayout, RootLayout and CustomView.
    static std::shared_ptr<InteractiveArea> All();

    InteractiveArea& AddTitle() { return Add(InteractiveView::Title); }
    InteractiveArea& AddSubTitle() { return Add(InteractiveView::SubTitle); }
    InteractiveArea& AddBody() { return Add(InteractiveView::Body); }
    InteractiveArea& AddAdvertiser() { return Add(InteractiveView::Advertiser); }
    InteractiveArea& AddCallToAction() { return Add(InteractiveView::CallToAction); }
    InteractiveArea& AddIconLayout() { return Add(InteractiveView::IconLayout); }
    InteractiveArea& AddMediaViewLayout() { return Add(InteractiveView::MediaViewLayout); }
    InteractiveArea& AddAdChoicesLayout() { return Add(InteractiveView::AdChoicesLayout); }
    InteractiveArea& AddRatingBar() { return Add(InteractiveView::RatingBar); }
    InteractiveArea& AddRatingTextView() { return Add(InteractiveView::RatingTextView); }
    InteractiveArea& AddPrice() { return Add(InteractiveView::Price); }
    InteractiveArea& AddStore() { return Add(InteractiveView::Store); }
    InteractiveArea& AddRootLayout() { return Add(InteractiveView::RootLayout); }
    InteractiveArea& AddCustomView() { return Add(InteractiveView::CustomView); }

    bool Has(InteractiveView view) const;
    bool HasTitle() const { return Has(InteractiveView::Title); }
    bool HasSubTitle() const { return Has(InteractiveView::SubTitle); }
    bool HasBody() const { return Has(InteractiveView::Body); }
    bool HasAdvertiser() const { return Has(InteractiveView::Advertiser); }
    bool HasCallToAction() const { return Has(InteractiveView::CallToAction); }
    bool HasIconLayout() const { return Has(InteractiveView::IconLayout); }
    bool HasMediaViewLayout() const { return Has(InteractiveView::MediaViewLayout); }
    bool HasAdChoicesLayout() const { return Has(InteractiveView::AdChoicesLayout); }
    bool HasRatingBar() const { return Has(InteractiveView::RatingBar); }
    bool HasRatingTextView() const { return Has(InteractiveView::RatingTextView); }
    bool HasPrice() const { return Has(InteractiveView::Price); }
    bool HasStore() const { return Has(InteractiveView::Store); }
    bool HasRootLayout() const { return Has(InteractiveView::RootLayout); }
    bool HasCustomView() const { return Has(InteractiveView::CustomView); }
    // The bar or the text view.
    bool HasRatingView() const { return HasRatingBar() || HasRatingTextView(); }

  private:
    InteractiveArea() = default;
    InteractiveArea& Add(InteractiveView view);
    std::vector<InteractiveView> views_;
};

class NativeAdLayout {
  public:
    explicit NativeAdLayout(std::string layout) : layout_(std::move(layout)) {}
    void SetInteractiveArea(std::shared_ptr<InteractiveArea> area) { area_ = std::move(area); }
    const std::string& GetLayout() const { return layout_; }
    // Absent until set.
    const std::shared_ptr<InteractiveArea>& GetInteractiveArea() const { return area_; }

  private:
    std::string layout_;
    std::shared_ptr<InteractiveArea> area_;
};

}  // namespace CorvaneAdSdk::Api

namespace CorvaneAdSdk::Common {

class InvalidOperationError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class Utils {
  public:
    // An image of a custom native template from its file's bytes (PNG): no
    // bytes give no texture; bytes that are no image throw
    // InvalidOperationError.
    static std::unique_ptr<Hostrun::ImageAsset> GetTexture2DFromByteArray(
        std::optional<std::string_view> bytes);
};

}  // namespace CorvaneAdSdk::Common
