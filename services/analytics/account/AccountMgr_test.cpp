// The device account on each platform; Android's over the stand-in game
// activity of the Android plugins' Java side.
#include "services/analytics/account/AccountMgr.h"

#include <gtest/gtest.h>

#include "framework/core/testing/TestSupport.h"
#include "platform/androidplugins/AndroidPluginsStandIn.h"
#include "platform/device/Device.h"

namespace Ostra {
namespace {

using Hostrun::AndroidPluginsStandIn;
using Hostrun::JavaType;
using Hostrun::JavaVm;
using Hostrun::RuntimePlatform;

// Gives each test fixed identifiers and no adapter. The adapter is a static member and outlives a
// test, which is why it is dropped both on the way in and on the way out.
class AccountMgrTest : public ::testing::Test {
protected:
    AccountMgrTest() {
        Hostrun::Device::SetApplicationIdentifier("com.tambro.test");
        Hostrun::Device::SetDeviceUniqueIdentifier("device-7");
        plugins = &AndroidPluginsStandIn::Install();
        AccountMgr::S().Reset();
    }
    ~AccountMgrTest() override {
        AccountMgr::S().Reset();
        // The device overrides are process-wide too, so the platform a test chose is withdrawn
        // here along with both identifiers.
        Hostrun::Device::SetPlatform(std::nullopt);
        Hostrun::Device::SetApplicationIdentifier(std::nullopt);
        Hostrun::Device::SetDeviceUniqueIdentifier(std::nullopt);
    }
    static AccountMgr& Account() { return AccountMgr::S(); }

    AndroidPluginsStandIn* plugins = nullptr;
    Testing::LogSink log;
};

struct PlatformCase {
    RuntimePlatform platform;
    const char* udid;
    int32_t version;
};

class AccountPlatformTest : public AccountMgrTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(AccountPlatformTest, EachPlatformsAdapterAnswers) {
    plugins->SetOpenUdid("");  // Android's answer, empty as the activity gives it
    plugins->SetAndroidVersion(27);
    // The platform has to be set before Init, which reads it once; changing it afterwards would
    // leave the old adapter in place.
    Hostrun::Device::SetPlatform(GetParam().platform);
    Account().Init();
    EXPECT_EQ(Account().GetOpenUdid(), GetParam().udid);
    EXPECT_EQ(Account().GetSystemVersion(), GetParam().version);
}

// LinuxPlayer and Editor have no case of their own in Init, so both rows show the default adapter
// with the fixture's device-7 and the fixed version 30.
INSTANTIATE_TEST_SUITE_P(Rows, AccountPlatformTest,
                         ::testing::Values(PlatformCase{RuntimePlatform::Android, "", 27},
                                           PlatformCase{RuntimePlatform::IPhonePlayer, "openudid", 0},
                                           PlatformCase{RuntimePlatform::LinuxPlayer, "device-7", 30},
                                           PlatformCase{RuntimePlatform::Editor, "device-7", 30}));

TEST_F(AccountMgrTest, AndroidEncryptsTheCompressedBytesAndDecryptUndoesIt) {
    Hostrun::Device::SetPlatform(RuntimePlatform::Android);
    Account().Init();
    const std::string json = R"({"level":3})";
    const std::vector<uint8_t> sealed = Account().Encrypt(json);
    // The Java side of this test keeps the length, 11 bytes in and 11 out. Compression in general
    // does not, so callers of Encrypt cannot count on equal sizes.
    ASSERT_EQ(sealed.size(), json.size());
    EXPECT_NE(std::string(sealed.begin(), sealed.end()), json);
    const std::vector<uint8_t> opened = Account().Decrypt(sealed);
    EXPECT_EQ(std::string(opened.begin(), opened.end()), json);

    // Argument 0 of both Java calls is the activity and argument 1 the payload. An Object payload
    // for HttpEncrypt and the plain text for HttpCompress together prove the order of the two
    // steps.
    const auto encrypts = JavaVm::Get().journal().Calls("HttpEncrypt");
    ASSERT_EQ(encrypts.size(), 1u);
    EXPECT_EQ(encrypts[0].target, "HostrunPlayerActivity");
    EXPECT_EQ(encrypts[0].args.at(1).type(), JavaType::Object) << "the compressed bytes, not the text";
    EXPECT_EQ(JavaVm::Get().journal().Calls("HttpCompress").at(0).args.at(1).As<std::string>(), json);
}

TEST_F(AccountMgrTest, BeforeInitEveryOperationLogsAndAnswersNothing) {
    EXPECT_EQ(Account().GetOpenUdid(), "");
    EXPECT_EQ(Account().GetSystemVersion(), 0);
    EXPECT_TRUE(Account().Encrypt("{}").empty());
    // One error for each of the three calls above, as the lookup logs every time and not just the
    // first.
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 3u);
}

}  // namespace
}  // namespace Ostra
