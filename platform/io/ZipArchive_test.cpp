/*
 * Exercises ZipArchive end to end on real files: a test writes a small archive with WriteZip into
 * a temporary folder of its own, opens it, and compares what comes back with the text it put in.
 * Lookups go through Find, whose entry is then passed to Read for the whole content or to
 * OpenStream for piecewise reading, while ExtractAll is checked by the files it leaves on disk.
 * Broken input is made by editing the bytes of a finished archive, so that edit must come before
 * the archive is opened. The fixture's folder is the state the steps of a test share, and TearDown
 * removes it with everything in it.
 */
#include "platform/io/ZipArchive.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/testing/ZipWriteForTests.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace Hostrun;
using Hostrun::Testing::WriteZip;
using Hostrun::Testing::ZipItem;
namespace fs = std::filesystem;

namespace {

// Reads through the stream buffer and not the stream's own read functions, so an exception thrown
// by the buffer reaches the caller instead of turning into a bad bit. The damage test relies on
// this.
std::string Slurp(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }

std::string Bytes(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Text that does not repeat, so that it is long after compression too.
std::string Noise(size_t n, unsigned seed) {
    // A linear congruential generator: the same length and seed give the same text again, so a
    // test can rebuild its expected content instead of keeping it. Bits 16 to 23 of the state
    // become the character, as the low bits of such a generator repeat after short periods.
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ziparchive-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer, and dir can be set only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(ZipArchiveTest, ListsEntriesInArchiveOrderWithSizes) {
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"assets/", ""}, {"assets/b.txt", "bee"}, {"assets/A.txt", "a"}, {"top", ""}});
    ZipArchive archive(zip);

    EXPECT_EQ(archive.fileName(), zip);
    ASSERT_EQ(archive.entries().size(), 4u);
    const char* names[] = {"assets/", "assets/b.txt", "assets/A.txt", "top"};
    uint64_t sizes[] = {0, 3, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(archive.entries()[i].name, names[i]);
        EXPECT_EQ(archive.entries()[i].size, sizes[i]);
    }
    EXPECT_TRUE(archive.entries()[0].IsFolder());
    EXPECT_FALSE(archive.entries()[3].IsFolder());
}

TEST_F(ZipArchiveTest, FindsByExactNameOrIgnoringCase) {
    std::string zip = Path("a.zip");
    // Two names that differ only in case, so an exact search must tell them apart while a search
    // ignoring case has two candidates and must settle on one.
    WriteZip(zip, {{"assets/Config/Hero.txt", "first"}, {"assets/config/hero.TXT", "second"}, {"x", ""}});
    ZipArchive archive(zip);

    struct Case {
        const char* name;
        bool ignoreCase;
        const char* found;  // null: nothing
    } cases[] = {
        {"assets/Config/Hero.txt", false, "assets/Config/Hero.txt"},
        {"assets/config/hero.TXT", false, "assets/config/hero.TXT"},
        {"assets/CONFIG/HERO.TXT", false, nullptr},
        {"assets/CONFIG/HERO.TXT", true, "assets/Config/Hero.txt"},  // first in archive order
        {"assets/config/hero.txt", true, "assets/Config/Hero.txt"},
        {"assets/config/hero", true, nullptr},
        {"", true, nullptr},
    };
    for (const Case& c : cases) {
        // The last two rows guard against loose matching: a name without its extension is a mere
        // prefix of an entry, and an empty name must not match the first entry it meets.
        const ZipArchive::Entry* e = archive.Find(c.name, c.ignoreCase);
        if (!c.found) {
            EXPECT_EQ(e, nullptr) << c.name;
        } else {
            ASSERT_NE(e, nullptr) << c.name;
            EXPECT_EQ(e->name, c.found) << c.name;
        }
    }
}

TEST_F(ZipArchiveTest, ReadsWholeEntriesAndStreamsThemStoredOrCompressed) {
    std::string big = Noise(100000, 7);  // several stream chunks
    std::string zip = Path("a.zip");
    // Four shapes of data: stored as is, compressed but still long, no bytes at all, and 50000
    // equal characters that shrink to very little, so output far exceeds input.
    WriteZip(zip, {{"stored", big, true}, {"deflated", big}, {"empty", ""}, {"repeat", std::string(50000, 'z')}});
    ZipArchive archive(zip);

    for (const char* name : {"stored", "deflated", "empty", "repeat"}) {
        const ZipArchive::Entry* e = archive.Find(name, false);
        ASSERT_NE(e, nullptr);
        std::string expected = std::string(name) == "empty" ? "" : std::string(name) == "repeat" ? std::string(50000, 'z') : big;
        EXPECT_EQ(Bytes(archive.Read(*e)), expected) << name;
        auto stream = archive.OpenStream(*e);
        EXPECT_EQ(Slurp(*stream), expected) << name;
        EXPECT_FALSE(stream->bad());
    }
}

TEST_F(ZipArchiveTest, InterleavedStreamsOfOneArchiveStayApart) {
    std::string one = Noise(40000, 1), two = Noise(40000, 2);
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"one", one}, {"two", two, true}});
    ZipArchive archive(zip);
    auto a = archive.OpenStream(*archive.Find("one", false));
    auto b = archive.OpenStream(*archive.Find("two", false));

    std::string gotA, gotB;
    char buf[1000];
    // A read that gets fewer bytes than asked for fails but still has a gcount, so testing both
    // keeps a short last piece. Here 40000 bytes make 40 full buffers, and the 41st read gets
    // nothing and ends the loop.
    while (a->read(buf, sizeof buf) || a->gcount()) {
        gotA.append(buf, static_cast<size_t>(a->gcount()));
        if (b->read(buf, sizeof buf) || b->gcount()) gotB.append(buf, static_cast<size_t>(b->gcount()));
        // A whole read of the very entry that stream a is in the middle of; if the two shared a
        // position, gotA would come out wrong.
        EXPECT_EQ(Bytes(archive.Read(*archive.Find("one", false))).size(), one.size());
    }
    gotB += Slurp(*b);
    EXPECT_EQ(gotA, one);
    EXPECT_EQ(gotB, two);
}

TEST_F(ZipArchiveTest, StreamOutlivesItsArchive) {
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"x", Noise(50000, 3)}});
    // Declared outside the block so that the archive is destroyed before the first byte is read
    // from the stream.
    std::unique_ptr<std::istream> stream;
    {
        ZipArchive archive(zip);
        stream = archive.OpenStream(*archive.Find("x", false));
    }
    EXPECT_EQ(Slurp(*stream), Noise(50000, 3));
}

TEST_F(ZipArchiveTest, MissingOrBrokenArchiveThrows) {
    // The temporary ofstream closes at the end of this statement, so the text is on disk before
    // the file is opened as an archive.
    std::ofstream(Path("not.zip")) << "this is not a zip file";
    EXPECT_THROW(ZipArchive(Path("missing.zip")), ZipError);
    EXPECT_THROW(ZipArchive(Path("not.zip")), ZipError);
    EXPECT_THROW(ZipArchive(dir.string()), ZipError);
}

// Changes one byte of a stored entry's data, 100 bytes after `marker`.
void Damage(const std::string& zip, const std::string& marker) {
    std::fstream f(zip, std::ios::in | std::ios::out | std::ios::binary);
    std::string all = Slurp(f);
    size_t at = all.find(marker);
    // A fatal assertion in a helper returns from the helper only; the calling test goes on with an
    // undamaged file.
    ASSERT_NE(at, std::string::npos);
    f.clear();
    // The marker can be found only because the entry is stored uncompressed. It starts the
    // content, so offset 100 lies in the run of q's and '!' is a real change; the length stays the
    // same, which leaves the checksum to reveal it. The seek is also what a file stream needs
    // between reading and writing.
    f.seekp(static_cast<std::streamoff>(at + 100));
    f.put('!');
}

TEST_F(ZipArchiveTest, DamagedEntryFailsItsCrcCheck) {
    std::string content = "MARKER" + std::string(5000, 'q') + "END";
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"good", "fine"}, {"bad", content, true}});
    Damage(zip, "MARKER");
    ZipArchive archive(zip);
    EXPECT_EQ(Bytes(archive.Read(*archive.Find("good", false))), "fine");
    EXPECT_THROW(archive.Read(*archive.Find("bad", false)), ZipError);
    auto stream = archive.OpenStream(*archive.Find("bad", false));
    // Ten bytes more than the entry holds, so the read has to run into its end; a checksum can be
    // judged only after the last byte.
    std::string buf(content.size() + 10, '\0');
    stream->read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // istream::read catches what the buffer throws and sets the bad bit, while Slurp on a fresh
    // stream below lets the ZipError through. Both ways of reading must notice the damage.
    EXPECT_TRUE(stream->bad());
    auto raw = archive.OpenStream(*archive.Find("bad", false));
    EXPECT_THROW(Slurp(*raw), ZipError);
}

// A directory entry that states a size its data does not have (a damaged or
// forged archive) fails to read instead of allocating that size up front.
TEST_F(ZipArchiveTest, EntryStatingAHugeSizeFailsWithoutAllocatingIt) {
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"big", std::string(1000, 'z')}});
    std::string all;
    {
        std::ifstream in(zip, std::ios::binary);
        all = Slurp(in);
    }
    // ZIP numbers are little-endian: 0x0108 is written as 08 01.
    auto put16 = [&](size_t at, uint16_t v) {
        all[at] = static_cast<char>(v & 0xFF);
        all[at + 1] = static_cast<char>(v >> 8);
    };
    auto get16 = [&](size_t at) {
        // The casts to uint8_t matter where char is signed: a byte of 0xFF would otherwise widen
        // to -1 and set the upper bits too.
        return static_cast<uint16_t>(static_cast<uint8_t>(all[at]) | static_cast<uint8_t>(all[at + 1]) << 8);
    };
    // The central directory entry: its size becomes "in the zip64 field",
    // which a new extra field then gives as 2^62 bytes.
    const size_t cd = all.find("PK\x01\x02");
    const size_t eocd = all.find("PK\x05\x06");
    ASSERT_NE(cd, std::string::npos);
    ASSERT_NE(eocd, std::string::npos);
    for (size_t i = 0; i < 4; ++i) all[cd + 24 + i] = '\xFF';
    // The fixed part of a central directory entry is 46 bytes, with the name length at 28 and the
    // extra length at 30. For "big" this gives cd + 49 plus the extra bytes already there, the end
    // of the existing extra data. It must be computed before the extra length is raised below.
    const size_t extraAt = cd + 46 + get16(cd + 28) + get16(cd + 30);
    // Field id 1, data length 8, then the size as eight little-endian bytes whose top one is 0x40,
    // hence 2^62. The explicit length 4 keeps the zero bytes, at which a plain C string would end.
    std::string zip64 = std::string("\x01\x00\x08\x00", 4) + std::string(7, '\0') + '\x40';
    put16(cd + 30, static_cast<uint16_t>(get16(cd + 30) + zip64.size()));
    all.insert(extraAt, zip64);
    // eocd was found before the insertion, so the end record now starts 12 bytes later; its
    // directory size field is 12 bytes into it. The directory's offset needs no change, as the
    // insertion lies behind its start. Changing the low 16 bits is enough for a directory of one
    // small entry.
    const size_t cdSizeAt = eocd + zip64.size() + 12;
    put16(cdSizeAt, static_cast<uint16_t>(get16(cdSizeAt) + zip64.size()));
    {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out << all;
    }
    ZipArchive archive(zip);
    const ZipArchive::Entry* big = archive.Find("big", false);
    ASSERT_NE(big, nullptr);
    // Opening and listing accept the stated size as it is; the failure belongs to the read.
    EXPECT_EQ(big->size, uint64_t{1} << 62);
    EXPECT_THROW(archive.Read(*big), ZipError);
}

TEST_F(ZipArchiveTest, ThreadedReadsOfDifferentEntriesStayCorrect) {
    constexpr int kEntries = 8;
    std::vector<ZipItem> items;
    // Lengths run from 30000 to 37000 with a seed for each, so content delivered to the wrong
    // thread cannot compare equal. Even entries are stored, odd ones compressed.
    for (int i = 0; i < kEntries; ++i) items.push_back({"e" + std::to_string(i), Noise(30000 + 1000 * i, 10 + i), i % 2 == 0});
    std::string zip = Path("a.zip");
    WriteZip(zip, items);
    ZipArchive archive(zip);

    // One slot per thread, so the counts need no lock; they are read only after all threads are
    // joined.
    std::vector<int> failures(kEntries, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kEntries; ++t)
        threads.emplace_back([&, t] {
            const ZipItem& item = items[static_cast<size_t>(t)];
            for (int round = 0; round < 20; ++round) {
                // Odd rounds search ignoring case, so both kinds of lookup run while other threads
                // are reading.
                const ZipArchive::Entry* e = archive.Find(item.name, round % 2 == 1);
                if (!e) { ++failures[static_cast<size_t>(t)]; continue; }
                if (Bytes(archive.Read(*e)) != item.data) ++failures[static_cast<size_t>(t)];
                auto s = archive.OpenStream(*e);
                if (Slurp(*s) != item.data) ++failures[static_cast<size_t>(t)];
            }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kEntries; ++t) EXPECT_EQ(failures[static_cast<size_t>(t)], 0) << "entry " << t;
}

// ------------------------------------------------------------ extraction

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Slurp(in);
}

TEST_F(ZipArchiveTest, ExtractAllWritesEveryEntryAndTellsItsProgress) {
    const std::string big = Noise(200000, 3);
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"ui/", ""}, {"ui/big.bin", big}, {"ui/empty.txt", ""}, {"top.txt", "new"}});
    std::ifstream in(zip, std::ios::binary);
    const std::string bytes = Slurp(in);
    // Opened from bytes, as a downloaded package is.
    ZipArchive archive("download", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    // An older file in the way, which extraction must replace.
    std::ofstream(out / "top.txt") << "old";

    std::vector<std::string> completed;
    std::vector<std::pair<uint64_t, uint64_t>> bigProgress;
    std::vector<std::pair<uint64_t, uint64_t>> emptyProgress;
    ZipArchive::ExtractListener listener;
    listener.onProgress = [&](const ZipArchive::Entry& e, uint64_t done, uint64_t expected) {
        if (e.name == "ui/big.bin") bigProgress.emplace_back(done, expected);
        if (e.name == "ui/empty.txt") emptyProgress.emplace_back(done, expected);
    };
    listener.onCompleted = [&](const ZipArchive::Entry& e) { completed.push_back(e.name); };
    archive.ExtractAll(out.string(), listener);

    EXPECT_EQ(completed, (std::vector<std::string>{"ui/", "ui/big.bin", "ui/empty.txt", "top.txt"}));
    EXPECT_EQ(FileText(out / "ui/big.bin"), big);
    EXPECT_TRUE(fs::is_regular_file(out / "ui/empty.txt"));
    EXPECT_EQ(FileText(out / "top.txt"), "new");
    // Several pieces, rising to the whole entry.
    ASSERT_GT(bigProgress.size(), 1u);
    // Pairs compare by their first member first, so this checks that the done count never falls.
    EXPECT_TRUE(std::is_sorted(bigProgress.begin(), bigProgress.end()));
    EXPECT_EQ(bigProgress.back(), std::make_pair(uint64_t{200000}, uint64_t{200000}));
    // An empty entry still reports once, with 0 of 0.
    EXPECT_EQ(emptyProgress, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 0}}));
    // Nothing but the entries is left behind.
    size_t files = 0;
    for (auto& e : fs::recursive_directory_iterator(out)) files += e.is_regular_file();
    // The two files under ui and top.txt; the folder itself is not counted, and a leftover
    // temporary file would make it 4.
    EXPECT_EQ(files, 3u);
}

TEST_F(ZipArchiveTest, ExtractAllRefusesAnArchiveWithAnEntryLeavingItsFolder) {
    // A direct step up, an absolute path, and a path that enters ui before climbing two levels,
    // which a check of the first component alone would miss.
    for (const char* name : {"../up.txt", "/abs.txt", "ui/../../up.txt"}) {
        SCOPED_TRACE(name);
        std::string zip = Path("evil.zip");
        // The harmless entry comes first, so its absence afterwards shows that names are checked
        // before anything is written.
        WriteZip(zip, {{"first.txt", "1"}, {name, "out"}});
        const fs::path out = dir / "box" / "out";
        try {
            ZipArchive(zip).ExtractAll(out.string());
            ADD_FAILURE() << "extracted";
        } catch (const ZipError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("the entry \"") + name + "\" leaves its folder"),
                      std::string::npos)
                << e.what();
        }
        // Nothing written, inside the folder or beside it.
        EXPECT_FALSE(fs::exists(out / "first.txt"));
        EXPECT_FALSE(fs::exists(dir / "box" / "up.txt"));
        EXPECT_FALSE(fs::exists(dir / "up.txt"));
        // Gives the next name a clean start, so leftovers of one round cannot affect another.
        fs::remove_all(dir / "box");
    }
}

TEST_F(ZipArchiveTest, ExtractAllOfADamagedEntryLeavesTheOlderFileWhole) {
    std::string zip = Path("a.zip");
    WriteZip(zip, {{"bad", "MARKER" + std::string(5000, 'q'), true}});
    Damage(zip, "MARKER");
    const fs::path out = dir / "out";
    fs::create_directories(out);
    std::ofstream(out / "bad") << "older";
    // The damage shows only once the content has been read, so the older file must stay untouched
    // until the new one is complete.
    EXPECT_THROW(ZipArchive(zip).ExtractAll(out.string()), ZipError);
    EXPECT_EQ(FileText(out / "bad"), "older");
    // Only "bad" itself may remain; a partly written file beside it would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

}  // namespace
