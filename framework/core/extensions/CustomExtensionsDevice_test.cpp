/*
 * Checks the attribution test and the behaviour without device services. The fixture gives each
 * test a data directory and a log sink of its own, so stored values and log texts come from that
 * test alone.
 */
#include "framework/core/extensions/CustomExtensionsDevice.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/core/testing/TestSupport.h"
#include "platform/io/StoredSettings.h"

namespace Ostra {
namespace {

class DeviceConveniencesTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the settings are reloaded with the new
    // directory in place.
    DeviceConveniencesTest() { Hostrun::StoredSettings::Reload(); }
    Testing::TempDataDir dir;
    Testing::LogSink log;
};

TEST_F(DeviceConveniencesTest, TheInstallIsNonOrganicOnlyWhenTheStoredAttributionSaysSo) {
    const struct {
        std::optional<std::string> stored;
        bool nonOrganic;
    } rows[] = {{"  Non-Organic \t", true}, {"non-organic", true}, {"organic", false}, {std::nullopt, false},
                {"non organic", false}};
    for (const auto& r : rows) {
        if (r.stored)
            Hostrun::StoredSettings::SetString(CustomExtensions::kAttributionKey, *r.stored);
        else
            Hostrun::StoredSettings::DeleteKey(CustomExtensions::kAttributionKey);
        // The table shows that case and outer blanks do not matter but the hyphen does.
        EXPECT_EQ(CustomExtensions::IsAfNonOrganic(), r.nonOrganic) << r.stored.value_or("(none)");
    }
}

TEST_F(DeviceConveniencesTest, WithoutDeviceServicesARequestFailsAtOnceAndSaysWhy) {
    DeviceServices::Install(nullptr);
    bool called = false;
    const std::vector<std::string> names{"android.permission.READ_PHONE_STATE"};
    EXPECT_FALSE(CustomExtensions::RequestPermissions(names, {[&](const std::string&) { called = true; }}));
    CustomExtensions::DoBuzz();
    EXPECT_FALSE(called);
    // The second text also shows that vibration counts as allowed when "BuzzState" was not stored.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"No device services installed for a permission request",
                                                     "No device services installed for a vibration"}));
}

}  // namespace
}  // namespace Ostra
