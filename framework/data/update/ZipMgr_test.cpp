/*
 * Checks the progress arithmetic as a table of plain values, then the jobs themselves with real
 * zip files in a temporary folder. The threaded tests start a job and step the world until a
 * callback has recorded an event in a Told, or clean the job and check that nothing was recorded.
 * The in-memory calls need no stepping, as their result is there on return.
 */
#include "framework/data/update/ZipMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/scene/World.h"
#include "framework/data/testing/AssetTableTestSupport.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::Testing::WriteZip;
using Hostrun::Testing::ZipItem;
namespace T = Ostra::Testing;
namespace fs = std::filesystem;

namespace {

TEST(ZipProgressTest, OneEntryCountsItsBytesOtherCountsWholeEntries) {
    struct Row {
        const char* what;
        bool counted;
        int64_t total, completed;
        bool byteSeen;
        int64_t processed, expected;
        float progress;
    };
    // The ten-entry rows carry byte counts, such as 10 of 1000, that must not matter: three done
    // is 0.3. The two single entries without bytes differ in byteSeen: a notice of 0 of 0 bytes
    // gives 1 at once, while a folder entry gives 1 only through its completed count.
    const Row rows[] = {
        {"not counted yet", false, 0, 0, false, 0, 0, 0.f},
        {"one entry, no byte yet", true, 1, 0, false, 0, 0, 0.f},
        {"one entry, a quarter", true, 1, 0, true, 250, 1000, 0.25f},
        {"one entry, all bytes", true, 1, 1, true, 1000, 1000, 1.f},
        {"one empty entry", true, 1, 0, true, 0, 0, 1.f},
        {"one folder entry done", true, 1, 1, false, 0, 0, 1.f},
        {"ten entries, none done", true, 10, 0, true, 500, 1000, 0.f},
        {"ten entries, three done", true, 10, 3, true, 10, 1000, 0.3f},
        {"ten entries, all done", true, 10, 10, true, 1000, 1000, 1.f},
        {"an empty archive", true, 0, 0, false, 0, 0, 1.f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(ZipMgr::ZipWorker::CalculateProgress(r.counted, r.total, r.completed,
                                                             r.byteSeen, r.processed, r.expected),
                        r.progress)
            << r.what;
}

class ZipMgrThreaded : public T::TempDataFolder {
  protected:
    void SetUp() override {
        T::TempDataFolder::SetUp();
        MonoSingleton::isApplicationQuit(false);
        zips = ZipMgr::S();
        // Only a path is made here; InMemoryZipsUnpackAtOnce creates the folder itself because it
        // writes a file there before unpacking.
        out = (root / "out").string();
    }
    bool StepUntil(const std::function<bool()>& done) { return T::StepUntil(world, done); }
    // Records what a job tells, in order.
    struct Told {
        std::vector<float> progress;
        std::vector<std::string> events;
    };
    // The delegates hold told by reference, so it must live until the job has told its end or has
    // been cleaned. They run on the main thread during a world step, so the vectors need no lock.
    void UnZip(const std::string& zip, Told& told) {
        zips->UnZip(
            zip, out, OnZipFinished([&told](const std::string& z, const std::string& f) {
                told.events.push_back("finished " + z + " " + f);
            }),
            OnZipError([&told](const std::string&, const std::string&, const std::string& e) {
                told.events.push_back("error " + e);
            }),
            OnZipProgress([&told](float p, const std::string&, const std::string&) {
                told.progress.push_back(p);
            }));
    }

    Hostrun::World world;
    T::RecordedLog log;
    ZipMgr* zips = nullptr;
    std::string out;
};

TEST_F(ZipMgrThreaded, TenEntriesUnpackWithProgressInTenthsAndOneFinish) {
    std::vector<ZipItem> items;
    // Sizes run from 1000 to 1009 and the letters from a to j, so a truncated file or two swapped
    // ones would show in the comparison at the end.
    for (int i = 0; i < 10; ++i)
        items.push_back({"res/f" + std::to_string(i) + ".txt",
                         std::string(static_cast<size_t>(1000 + i), static_cast<char>('a' + i))});
    const std::string zip = (root / "ten.zip").string();
    WriteZip(zip, items);
    Told told;
    UnZip(zip, told);
    // The wait is asserted because the checks below need a job that has ended.
    ASSERT_TRUE(StepUntil([&] { return !told.events.empty(); }));
    EXPECT_EQ(told.events, std::vector<std::string>{"finished " + zip + " " + out});
    // Calling back() on an empty vector is undefined, so this has to stop the test.
    ASSERT_FALSE(told.progress.empty());
    // Update reads the finish flag before the counts, so the report just before the finish counts
    // all ten entries.
    EXPECT_FLOAT_EQ(told.progress.back(), 1.f);
    for (size_t i = 0; i < told.progress.size(); ++i) {
        // With ten entries each report is a whole number of tenths: three done gives 0.3, and
        // times ten that is 3 within float rounding. A value such as 0.35 would mean that bytes
        // had leaked into the count.
        const float tenths = told.progress[i] * 10;
        EXPECT_FLOAT_EQ(tenths, std::round(tenths)) << i;
        if (i > 0) {
            EXPECT_GE(told.progress[i], told.progress[i - 1]);
        }
    }
    for (const ZipItem& item : items) EXPECT_EQ(T::ReadText(fs::path(out) / item.name), item.data);
    EXPECT_EQ(zips->workerCount(), 0u);
    world.Step(0.016);
    EXPECT_EQ(told.events.size(), 1u);  // told once
}

TEST_F(ZipMgrThreaded, RefusedOrMissingArchiveTellsItsErrorOnly) {
    const std::string evil = (root / "evil.zip").string();
    // The harmless entry stands first, so its absence at the end shows that the refusal came
    // before anything was written.
    WriteZip(evil, {{"fine.txt", "1"}, {"../outside.txt", "2"}});
    struct Case {
        std::string zip;
        std::string reason;
    };
    const Case cases[] = {
        {evil, "the entry \"../outside.txt\" leaves its folder"},
        {(root / "missing.zip").string(), "cannot open archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        Told told;
        UnZip(c.zip, told);
        ASSERT_TRUE(StepUntil([&] { return !told.events.empty(); }));
        ASSERT_EQ(told.events.size(), 1u);
        // Only part of the text is compared, so the message may say more than the reason.
        EXPECT_NE(told.events[0].find(c.reason), std::string::npos) << told.events[0];
        // The list may also be empty: Update returns before the progress callback once it sees the
        // error.
        for (float p : told.progress) EXPECT_EQ(p, 0.f);  // nothing unpacked
        EXPECT_TRUE(log.Has(LogKind::Error, "UnZip Failed:" + c.zip));
    }
    EXPECT_FALSE(fs::exists(fs::path(out) / "fine.txt"));
    EXPECT_FALSE(fs::exists(root / "outside.txt"));
}

TEST_F(ZipMgrThreaded, CleanedJobFinishesWithoutCallbacks) {
    const std::string zip = (root / "a.zip").string();
    WriteZip(zip, {{"a.txt", std::string(100000, 'a')}});
    Told told;
    UnZip(zip, told);
    // No frame has run since UnZip, so no callback has had its chance yet.
    zips->Clean();
    EXPECT_EQ(zips->workerCount(), 0u);
    // The file can only come from the forgotten thread, which shows that Clean lets the extraction
    // go on.
    ASSERT_TRUE(StepUntil([&] { return fs::exists(fs::path(out) / "a.txt"); }));
    // These frames give OnFrame the chance to report the ended job, which it must not take.
    for (int i = 0; i < 3; ++i) world.Step(0.016);
    EXPECT_TRUE(told.events.empty());
    EXPECT_TRUE(told.progress.empty());
}

TEST_F(ZipMgrThreaded, InMemoryZipsUnpackAtOnce) {
    const std::string zip = (root / "m.zip").string();
    WriteZip(zip, {{"first.txt", "one"}, {"dir/second.txt", "two"}});
    const std::string bytes = T::ReadText(zip);
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    fs::create_directories(out);
    // An older file with the name of the first entry shows that unpacking replaces it.
    T::WriteBytes(fs::path(out) / "first.txt", std::string_view("old"));
    EXPECT_TRUE(zips->UnZipData(data, out));
    EXPECT_EQ(T::ReadText(fs::path(out) / "first.txt"), "one");
    EXPECT_EQ(T::ReadText(fs::path(out) / "dir/second.txt"), "two");
    const std::vector<uint8_t> first = zips->UnZipData(data);
    // Only the first entry comes back; the second, "two", is left out.
    EXPECT_EQ(std::string(first.begin(), first.end()), "one");

    // Seven bytes that are no zip archive: both overloads must turn the exception into their
    // failure value, false or an empty vector.
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'z', 'i', 'p'};
    EXPECT_FALSE(zips->UnZipData(junk, out));
    EXPECT_TRUE(zips->UnZipData(junk).empty());
    EXPECT_TRUE(log.Has(LogKind::Error, "UnZip Data Failed:"));
}

}  // namespace
