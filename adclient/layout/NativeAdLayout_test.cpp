/*
 * Pins down what a bridge and an app rely on in the layout types: which views All includes, how
 * the rating test combines two views, that a layout shares its area instead of copying it, and the
 * three outcomes of decoding a template image.
 */
#include "adclient/layout/NativeAdLayout.h"

#include <gtest/gtest.h>

#include "platform/assets/Asset.h"

namespace CorvaneAdSdk::Api {
namespace {

TEST(NativeAdLayoutTest, AllHoldsElevenViewsAndRatingViewIsEitherRatingView) {
    auto all = InteractiveArea::All();
    EXPECT_TRUE(all->HasTitle() && all->HasStore() && all->HasRatingBar() &&
                all->HasRatingTextView());
    EXPECT_FALSE(all->HasAdChoicesLayout());
    EXPECT_FALSE(all->HasRootLayout());
    EXPECT_FALSE(all->HasCustomView());
    EXPECT_TRUE(all->HasRatingView());

    auto text = InteractiveArea::Builder();
    text->AddRatingTextView();
    EXPECT_TRUE(text->HasRatingView());
    EXPECT_FALSE(text->HasRatingBar());
    // An area with no views answers false as well, so the true result above comes from the added
    // text view.
    EXPECT_FALSE(InteractiveArea::Builder()->HasRatingView());
}

TEST(NativeAdLayoutTest, ALayoutCarriesItsAreaAsItGrows) {
    NativeAdLayout layout("native_small");
    EXPECT_EQ(layout.GetLayout(), "native_small");
    EXPECT_EQ(layout.GetInteractiveArea(), nullptr);
    auto area = InteractiveArea::Builder();
    layout.SetInteractiveArea(area);
    // Added after the area was handed over: the layout sees it because both hold the same object.
    area->AddTitle().AddTitle();
    EXPECT_TRUE(layout.GetInteractiveArea()->HasTitle());
}

TEST(NativeAdLayoutTest, TemplateImagesDecodeOrFailWithTheirMessage) {
    EXPECT_EQ(Common::Utils::GetTexture2DFromByteArray(std::nullopt), nullptr);
    // Two pixels, 2x1, RGBA.
    static const char kPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
        "\x00\x01\x08\x06"
        "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00"
        "\x42\x0d\x00\x0f"
        "\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The explicit length matters: the data contains zero bytes, at which a plain C string would
    // end. The -1 drops the terminator the literal adds.
    auto image = Common::Utils::GetTexture2DFromByteArray(std::string_view(kPng, sizeof(kPng) - 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 1);
    try {
        Common::Utils::GetTexture2DFromByteArray(std::string_view("not an image"));
        // Reached only if the call above returns instead of throwing.
        ADD_FAILURE() << "no error";
    } catch (const Common::InvalidOperationError& e) {
        // Compares the whole text, so the line break and the run of spaces are part of what
        // callers may see.
        EXPECT_STREQ(e.what(),
                     "Could not load custom native template\r\n                        image asset "
                     "as texture");
    }
}

}  // namespace
}  // namespace CorvaneAdSdk::Api
