/*
 * Checks that an object graph survives the way to disk and back, and how each kind of failure
 * shows itself. Bad arguments and unreadable input give a false or empty result with a warning,
 * while a failed write throws. The fixture supplies a temporary data folder and records the log,
 * which the tests read to tell one refusal from another.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "framework/data/testing/AssetTableTestSupport.h"
#include "framework/data/saves/SerializeHelper.h"

using Hostrun::LogKind;
using Ostra::ABUnit;
using Ostra::AssetData;
using Ostra::SerializeHelper;
using Package = Ostra::AssetDataPackage::SerializeData;
namespace Nrbf = Ostra::Nrbf;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

class SerializeHelperBinaryTest : public T::TempDataFolder {
  protected:
    T::RecordedLog log;
};

TEST_F(SerializeHelperBinaryTest, WrittenGraphReadsBackFromFileAndStream) {
    // This local hides the fixture's folder of the same name, hence `this->data` for paths.
    const Nrbf::Object data =
        Package("ui", {ABUnit("ui/a", {"ui/b"}, "m", 3, 4)}, {AssetData("ui/a", 0, 0)}, 9);
    std::string path = this->data + "/out/table.bin";
    ASSERT_TRUE(SerializeHelper::SerializeBinary(path, &data));
    EXPECT_EQ(SerializeHelper::DeserializeBinary(path), data);
    auto stream = std::make_unique<std::istringstream>(T::ReadText(path));
    EXPECT_EQ(SerializeHelper::DeserializeBinary(std::move(stream)), data);
    // A golden file of the real serialiser through the same door.
    EXPECT_TRUE(
        SerializeHelper::DeserializeBinary((T::GoldenFolder() / "package_ui.bin").string()));
    // Covers the whole test: none of the successful calls above may warn.
    EXPECT_TRUE(log.Texts(LogKind::Warning).empty());
}

TEST_F(SerializeHelperBinaryTest, BadArgumentsAndRefusedGraphsWarn) {
    const Nrbf::Object data = ABUnit("a", {}, "", 0, 0);
    EXPECT_FALSE(SerializeHelper::SerializeBinary("", &data));
    EXPECT_TRUE(log.Has(LogKind::Warning, "SerializeBinary Without Valid Path."));
    EXPECT_FALSE(SerializeHelper::SerializeBinary(this->data + "/x.bin", nullptr));
    EXPECT_TRUE(log.Has(LogKind::Warning, "SerializeBinary obj is Null."));

    // The argument is typed to pick the path overload; the stream overload gets its own typed null
    // pointer below.
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(std::string()));
    EXPECT_TRUE(log.Has(LogKind::Warning, "DeserializeBinary Without Valid Path."));
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(this->data + "/missing.bin"));
    EXPECT_TRUE(log.Has(LogKind::Warning, "DeserializeBinary File Not Exit."));
    std::string foreign = (T::GoldenFolder() / "root_foreign.bin").string();
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(foreign));
    EXPECT_TRUE(log.Has(LogKind::Warning, "DeserializeBinary Failed:" + foreign));
    // A refused graph leaves two entries: the reader's error with the reason, and the helper's
    // warning with the path.
    EXPECT_TRUE(
        log.Has(LogKind::Error, "Binary object graph refused: foreign class \"Ostra.ResVersion\""));
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(std::unique_ptr<std::istream>()));
    EXPECT_TRUE(log.Has(LogKind::Warning, "DeserializeBinary Failed!"));
}

// Here the arguments are valid, so the failure comes from the write itself and is thrown instead
// of returned as false.
TEST_F(SerializeHelperBinaryTest, AFailedWriteIsRaisedAndLeavesWhatWasThere) {
    const Nrbf::Object data = ABUnit("a", {}, "", 0, 0);
    // A folder stands where the file would go: the rename cannot replace it.
    fs::create_directories(this->data + "/blocked.bin/inside");
    EXPECT_THROW(SerializeHelper::SerializeBinary(this->data + "/blocked.bin", &data),
                 std::runtime_error);
    EXPECT_TRUE(fs::is_directory(this->data + "/blocked.bin/inside"));
}

}  // namespace
