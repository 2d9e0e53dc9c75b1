/*
 * Checks the reader against stored golden files, the writer by reading its output back, and the
 * refusals with streams that are wrong in a known way. The golden cases serve the direct reads,
 * the round trips and the mutation test alike. Refusal tests build their input from small byte
 * builders: a stream known to be good is split into named parts and one part is swapped, so the
 * expected reason can be tied to a single fault. The random tests use fixed seeds, which makes a
 * failing round repeatable.
 */
#include "framework/data/assettable/Nrbf.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "framework/data/testing/AssetTableTestSupport.h"

using Ostra::ABUnit;
using Ostra::AssetData;
using Package = Ostra::AssetDataPackage::SerializeData;
namespace Nrbf = Ostra::Nrbf;
namespace T = Ostra::Testing;

namespace {

// What tools/nrbf-golden/Generate.cs wrote into each golden file.
Package GoldenUi() {
    // Shared by two bundles, so in the round trip the second use goes out as a reference to the
    // first.
    const std::string md5 = "9e107d9d372bb6826bd81d3542a419d6";
    return Package(
        "ui",
        {ABUnit("ui/common", {}, "d41d8cd98f00b204e9800998ecf8427e", 2048, 637000000000000001),
         ABUnit("ui/mainpanel", {"ui/common"}, md5, 40960, 637000000000000002),
         ABUnit("ui/shop", {"ui/common", "ui/mainpanel"}, md5, 123, 637000000000000003)},
        {AssetData("ui/common", 0, 0), AssetData("ui/mainpanel", 0, 1), AssetData("ui/shop", 0, 2),
         AssetData("mainpanel", 1, 1), AssetData("shopitem", 1, 2), AssetData("battle", 2, 2)},
        637134567890123456);
}

Package GoldenNulls() {
    // The gaps between the three texts are 2 and 300 entries long. The second is more than a
    // one-byte run count can express. Whether a gap is stored as nulls or as empty texts, it reads
    // as empty strings.
    std::vector<std::string> depends(305);
    depends[0] = "a";
    depends[3] = "b";
    depends[304] = "c";
    return Package("nulls",
                   {ABUnit("n/\u00e9t\u00e9/\u6c49\u5b57", depends, "", -1, INT64_MIN),
                    ABUnit("", {}, "", INT32_MAX, INT64_MAX)},
                   {}, INT64_MAX);
}

struct GoldenCase {
    const char* file;
    // Compared directly with the result of Read(), so an empty optional matches a refusal and no
    // separate flag is needed.
    std::optional<Nrbf::Object> expected;  // nothing: refused
};

std::vector<GoldenCase> GoldenCases() {
    return {
        {"package_ui.bin", GoldenUi()},
        {"package_i18res_cn.bin",
         Package("i18res/[cn]", {ABUnit("i18res/cn/font", {}, "00ff", 7, 5)},
                 {AssetData("i18res/cn/font", 0, 0), AssetData("fontcn", 1, 0)}, -1)},
        {"package_empty.bin", Package("", {}, {}, 0)},
        {"package_nulls.bin", GoldenNulls()},
        {"package_null_units.bin",
         Package("", {},
                 {AssetData("x", INT16_MIN, INT32_MIN), AssetData("y", INT16_MAX, INT32_MAX)}, 1)},
        {"root_abunit.bin", ABUnit("ui/a", {}, "m", 1, 2)},
        {"root_foreign.bin", std::nullopt},
        {"root_string.bin", std::nullopt},
    };
}

// The log object has to live until Read() has returned, which is why it is a named local and not a
// temporary.
std::optional<Nrbf::Object> ReadQuietly(std::span<const uint8_t> bytes,
                                        std::string* error = nullptr) {
    T::RecordedLog quiet;
    return Nrbf::Read(bytes, error);
}

TEST(NrbfGolden, FilesOfTheRealSerialiserReadAsWritten) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> bytes = T::ReadBytes(T::GoldenFolder() / c.file);
        // An empty buffer is itself refused as truncated, so without this check a missing file
        // would pass as one of the cases that expect a refusal.
        ASSERT_FALSE(bytes.empty());
        std::string error;
        std::optional<Nrbf::Object> got = ReadQuietly(bytes, &error);
        EXPECT_EQ(got, c.expected) << error;
    }
}

// Compares objects, not bytes. The writer stores an empty text as a text even where the golden
// file may hold a null, so equal graphs can have different streams.
TEST(NrbfGolden, OurWriterReadsBackEqual) {
    for (const GoldenCase& c : GoldenCases()) {
        if (!c.expected) continue;
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> written = Nrbf::Write(*c.expected);
        EXPECT_EQ(ReadQuietly(written), c.expected);
    }
}

TEST(NrbfGolden, StreamFormReadsTheSame) {
    std::string bytes = T::ReadText(T::GoldenFolder() / "package_ui.bin");
    std::istringstream in(bytes);
    EXPECT_EQ(Nrbf::Read(in), Nrbf::Object(GoldenUi()));
}

TEST(NrbfWriter, WritesRepeatedTextsOnceAndNoDependenciesAsNull) {
    // The writer's form, checked once against BinaryFormatter: a later use of
    // a text is a reference, a bundle without dependencies holds null.
    Package data("k", {ABUnit("same", {}, "same", 1, 2)}, {AssetData("same", 0, 0)}, 3);
    std::vector<uint8_t> bytes = Nrbf::Write(data);
    std::string text(bytes.begin(), bytes.end());
    // The search includes the length byte 4, so it finds a stored text record and not just the
    // letters. The word is used as bundle name, md5 and asset name; the second and third use must
    // be references, which contain no letters.
    size_t first = text.find("\x04same");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("\x04same", first + 1), std::string::npos);
    EXPECT_NE(text.find("Ostra.AssetDataPackage+SerializeData"), std::string::npos);
    EXPECT_EQ(bytes.back(), 11);  // the end record
}

// Covers what small graphs don't: 500 units and 1,000 assets, where each class has its metadata
// written once and then named by id, and where dependency texts repeat across units.
TEST(NrbfWriter, ManyObjectsReadBack) {
    std::vector<ABUnit> units;
    std::vector<AssetData> assets;
    for (int i = 0; i < 500; ++i) {
        std::string name = "group" + std::to_string(i % 7) + "/bundle" + std::to_string(i);
        units.emplace_back(
            name,
            i ? std::vector<std::string>{units[0].abName, "x" + std::to_string(i % 3)}
              : std::vector<std::string>{},
            std::to_string(i * 7919), i, int64_t{i} << 40);
        assets.emplace_back(name, 0, i);
        assets.emplace_back("asset" + std::to_string(i), static_cast<int16_t>(1 + i % 2), i);
    }
    Package data("many", units, assets, 42);
    EXPECT_EQ(ReadQuietly(Nrbf::Write(data)), Nrbf::Object(data));
}

// ---------------------------------------------------------------- refusals

// Little-endian record bytes.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(int b) {
        v.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    Bytes& i32(int32_t x) {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
        return *this;
    }
    Bytes& i64(int64_t x) {
        for (int i = 0; i < 8; ++i)
            v.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
        return *this;
    }
    // Writes a single length byte, so it suits texts of up to 127 bytes. From 128 on the high bit
    // would be read as "more length bytes follow", and the length has to be spelled out with u8()
    // instead.
    Bytes& text(std::string_view s) {
        u8(static_cast<int>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
};

// A stream whose root is an ABUnit, in named parts; each refusal case swaps
// one part for a faulty one.
struct Parts {
    // Ids in use: 1 the bundle, 2 the library, 3 the text "ui/a", 4 the dependency array, 5 the
    // text "b". The md5 refers back to 3 and abDepends refers forward to 4. The array's three
    // elements are a reference to 3, a run of one null and "b", which reads as "ui/a", "", "b".
    // The order of the parts is the order of the stream, since Join() simply appends them.
    std::vector<std::pair<std::string, Bytes>> parts = {
        {"header", Bytes().u8(0).i32(1).i32(-1).i32(1).i32(0)},
        {"library", Bytes().u8(12).i32(2).text("Lib")},
        {"class", Bytes().u8(5).i32(1).text("Ostra.ABUnit").i32(5)},
        {"names",
         Bytes().text("abName").text("abDepends").text("md5").text("buildTime").text("fileSize")},
        {"types", Bytes().u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8)},
        {"classLibrary", Bytes().i32(2)},
        {"abName", Bytes().u8(6).i32(3).text("ui/a")},
        {"abDepends", Bytes().u8(9).i32(4)},
        {"md5", Bytes().u8(9).i32(3)},
        {"numbers", Bytes().i64(7).i32(9)},
        {"dependsArray", Bytes().u8(17).i32(4).i32(3)},
        {"elements", Bytes().u8(9).i32(3).u8(13).u8(1).u8(6).i32(5).text("b")},
        {"end", Bytes().u8(11)},
    };
    // The default name matches no part and gives the good stream. A misspelled name does the same,
    // which shows up as a refusal case that unexpectedly reads.
    std::vector<uint8_t> Join(const std::string& swap = "", const Bytes& with = {}) const {
        std::vector<uint8_t> out;
        for (const auto& [name, bytes] : parts) {
            const Bytes& use = name == swap ? with : bytes;
            out.insert(out.end(), use.v.begin(), use.v.end());
        }
        return out;
    }
};

// The ground for the cases below: only if the unchanged stream reads can a refusal be put down to
// the swapped part.
TEST(NrbfRefusal, TheBaseStreamReads) {
    EXPECT_EQ(ReadQuietly(Parts().Join()),
              Nrbf::Object(ABUnit("ui/a", {"ui/a", "", "b"}, "ui/a", 9, 7)));
}

TEST(NrbfRefusal, TheLibraryNameIsIgnoredEvenWhenItIsNotUtf8) {
    // C3 28 and FF FE are not valid UTF-8 and would be refused in a text that the reader keeps.
    for (std::string_view name : {std::string_view("\xC3\x28"), std::string_view("\xFF\xFE"), std::string_view("")}) {
        std::string error;
        EXPECT_EQ(ReadQuietly(Parts().Join("library", Bytes().u8(12).i32(2).text(name)), &error),
                  Nrbf::Object(ABUnit("ui/a", {"ui/a", "", "b"}, "ui/a", 9, 7)))
            << error;
    }
}

TEST(NrbfRefusal, EachFaultIsRefusedWithItsReason) {
    struct Case {
        const char* part;
        Bytes with;
        const char* reason;
    };
    // Some faults surface later than the swapped part. A dependency length of 1 ends the array
    // after its first element, so the null run behind it, kind 13, stands where a new record
    // should begin. A length of 1 << 30 makes the array run on into the end record, kind 11. Root
    // id 77 parses without complaint and fails only at the lookup. The length bytes 80 80 04 mean
    // 65,536, more than the stream has left.
    const std::vector<Case> cases = {
        {"header", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0), "unknown format version"},
        {"header", Bytes().u8(0).i32(77).i32(-1).i32(1).i32(0), "dangling reference"},
        {"library", Bytes().u8(12).i32(3).text("Lib"), "unknown library id"},
        {"class", Bytes().u8(5).i32(1).text("Ostra.Other").i32(5), "foreign class"},
        {"class", Bytes().u8(5).i32(1).text("Ostra.ABUnit").i32(4), "member layout"},
        {"class", Bytes().u8(4).i32(1).text("Ostra.ABUnit").i32(5), "unexpected record kind 4"},
        {"names",
         Bytes().text("abName").text("depends").text("md5").text("buildTime").text("fileSize"),
         "member layout"},
        {"types", Bytes().u8(2).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8), "member types"},
        {"types", Bytes().u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(9), "member types"},
        {"classLibrary", Bytes().i32(8), "unknown library id"},
        {"abName", Bytes().u8(6).i32(0).text("ui/a"), "bad object id"},
        {"abName", Bytes().u8(6).i32(3).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x1F),
         "bad text length"},
        {"abName", Bytes().u8(6).i32(3).u8(0x80).u8(0x80).u8(0x04), "truncated"},
        {"abName", Bytes().u8(6).i32(3).text("\xC3\x28"), "not UTF-8"},
        {"abName", Bytes().u8(6).i32(3).text("\xE0\x80\xAF"), "not UTF-8"},
        {"abName", Bytes().u8(8).u8(8).i32(3), "unexpected record kind 8"},
        {"md5", Bytes().u8(9).i32(99), "dangling reference"},
        {"md5", Bytes().u8(9).i32(4), "wrong kind"},
        {"md5", Bytes().u8(9).i32(1), "wrong kind"},
        {"md5", Bytes().u8(6).i32(3).text("dup"), "object id used twice"},
        {"abDepends", Bytes().u8(9).i32(3), "wrong kind"},
        {"dependsArray", Bytes().u8(17).i32(4).i32(-1), "bad length"},
        {"dependsArray", Bytes().u8(17).i32(4).i32(1 << 30), "unexpected record kind 11"},
        {"dependsArray", Bytes().u8(17).i32(4).i32(1), "unexpected record kind 13"},
        {"elements", Bytes().u8(9).i32(3).u8(13).u8(3).u8(6).i32(5).text("b"), "bad null run"},
        {"elements", Bytes().u8(9).i32(3).u8(14).i32(0).u8(10).u8(6).i32(5).text("b"),
         "bad null run"},
        {"end", Bytes().u8(11).u8(0), "bytes after the end record"},
        {"end", Bytes(), "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ": " + c.reason);
        std::string error;
        EXPECT_EQ(ReadQuietly(Parts().Join(c.part, c.with), &error), std::nullopt);
        // The reason is compared too, since a stream refused for some other fault would otherwise
        // pass. A part of the message is enough, as the reader adds names and the byte position.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(NrbfRefusal, ClassArraysAreCheckedToo) {
    // A bundle array that is two-dimensional, or of a foreign element class.
    Package data("k", {ABUnit("a", {}, "m", 1, 2)}, {}, 3);
    std::vector<uint8_t> good = Nrbf::Write(data);
    // Works on a copy, so `good` serves both patches. It replaces the first match only, so the
    // pattern must be specific enough to hit the array record.
    auto patched = [&](std::string_view from, std::string_view to) {
        std::string text(good.begin(), good.end());
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    std::string error;
    // The length 32 is passed explicitly because the bytes contain zeros, at which a plain literal
    // would end. It is made up of 15 bytes of kind, id 4, shape, rank, length and element type, 1
    // + 12 for the class name and 4 for the library id.
    std::string unitArray(
        "\x07\x04\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x04\x0cOstra."
        "ABUnit\x02\x00\x00\x00",
        32);
    ASSERT_NE(std::string(good.begin(), good.end()).find(unitArray), std::string::npos);
    std::string twoD = unitArray;
    // Index 6 is the low byte of the rank, after the kind byte, four id bytes and the shape byte.
    twoD[6] = 2;
    EXPECT_FALSE(ReadQuietly(patched(unitArray, twoD), &error));
    EXPECT_NE(error.find("single-dimensional"), std::string::npos) << error;

    // The trailing 02 is the start of the library id and ties the match to the array record. In
    // the unit's own class record the name is followed by the member count, 5.
    EXPECT_FALSE(ReadQuietly(patched("\x0cOstra.ABUnit\x02", "\x0cOstra.ABUnix\x02"), &error));
    EXPECT_NE(error.find("foreign class"), std::string::npos) << error;
}

TEST(NrbfRefusal, NullBundleInTheArrayIsRefused) {
    // Built by hand: a package whose bundle array is [null].
    Bytes b;
    b.u8(0).i32(1).i32(-1).i32(1).i32(0).u8(12).i32(2).text("Lib");
    b.u8(5).i32(1).text("Ostra.AssetDataPackage+SerializeData").i32(4);
    b.text("m_Key").text("m_ABUnitArray").text("m_AssetDataArray").text("m_BuildTime");
    b.u8(1)
        .u8(4)
        .u8(4)
        .u8(0)
        .text("Ostra.ABUnit[]")
        .i32(2)
        .text("Ostra.AssetData[]")
        .i32(2)
        .u8(9)
        .i32(2);
    // Member values in order: a null key, a reference to array 3, a null asset array and build
    // time 5. The array record follows with length 1 and a single null. It parses, and the refusal
    // comes when the graph is turned into objects.
    b.u8(10).u8(9).i32(3).u8(10).i64(5);
    b.u8(7).i32(3).u8(0).i32(1).i32(1).u8(4).text("Ostra.ABUnit").i32(2).u8(10);
    b.u8(11);
    std::string error;
    EXPECT_FALSE(ReadQuietly(b.v, &error));
    EXPECT_NE(error.find("null element"), std::string::npos) << error;
}

TEST(NrbfRefusal, EveryTruncationOfAGoldenFileIsRefused) {
    for (const char* file : {"package_ui.bin", "package_nulls.bin"}) {
        std::vector<uint8_t> bytes = T::ReadBytes(T::GoldenFolder() / file);
        // Takes every proper prefix, the empty one included. The end record is the last byte, so
        // each prefix lacks it and has to fail without a read past the span.
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(ReadQuietly(std::span(bytes.data(), n))) << file << " cut at " << n;
    }
}

TEST(NrbfRefusal, ALongRunOfNullsIsRefusedBeforeItUnfolds) {
    Parts p;
    // The run is chosen to fit exactly once the length is patched: one reference, INT32_MAX - 2
    // nulls and one text make INT32_MAX elements. The run check therefore passes, and the budget
    // is what has to stop it.
    std::vector<uint8_t> bytes =
        p.Join("elements", Bytes().u8(9).i32(3).u8(14).i32(INT32_MAX - 2).u8(6).i32(5).text("b"));
    std::vector<uint8_t> longer = bytes;
    // The array's length: INT32_MAX.
    std::vector<uint8_t> array = Bytes().u8(17).i32(4).i32(3).v;
    auto at = std::search(longer.begin(), longer.end(), array.begin(), array.end());
    ASSERT_NE(at, longer.end());
    std::vector<uint8_t> length = Bytes().i32(INT32_MAX).v;
    // Skips the kind byte and the four id bytes to reach the length field.
    std::copy(length.begin(), length.end(), at + 5);
    std::string error;
    EXPECT_FALSE(ReadQuietly(longer, &error));
    EXPECT_NE(error.find("bound"), std::string::npos) << error;
}

TEST(NrbfRefusal, AGraphThatUnfoldsPastItsBoundIsRefused) {
    // One long text referenced from a long dependency list: small on disk,
    // huge once every reference is a copy.
    Bytes b;
    b.u8(0).i32(1).i32(-1).i32(1).i32(0).u8(12).i32(2).text("Lib");
    b.u8(5).i32(1).text("Ostra.ABUnit").i32(5);
    b.text("abName").text("abDepends").text("md5").text("buildTime").text("fileSize");
    b.u8(1).u8(6).u8(1).u8(0).u8(0).u8(9).u8(8).i32(2);
    std::string big(100000, 'x');
    b.u8(6).i32(3).u8(0xA0).u8(0x8D).u8(0x06);  // 7-bit length 100000
    b.v.insert(b.v.end(), big.begin(), big.end());
    b.u8(9).i32(4).u8(10).i64(0).i32(0);
    // At five bytes a reference the stream stays near 1.1 MB, which gives a budget of about 71
    // million. Each copy costs 100,001, so reading stops after roughly 700 copies and not after 20
    // GB of text.
    const int n = 200000;
    b.u8(17).i32(4).i32(n);
    for (int i = 0; i < n; ++i) b.u8(9).i32(3);
    b.u8(11);
    std::string error;
    EXPECT_FALSE(ReadQuietly(b.v, &error));
    EXPECT_NE(error.find("bound"), std::string::npos) << error;
}

TEST(NrbfRefusal, GarbageIsRefused) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(4096);
    for (int round = 0; round < 200; ++round) {
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        bytes[0] = 0;  // past the header byte at least
        // The length varies from 0 to 4,095, so short and empty inputs occur too. To get past the
        // header, bytes 9 to 16 would have to spell version 1 and 0.
        EXPECT_FALSE(ReadQuietly(std::span(bytes.data(), random() % bytes.size())));
    }
}

// Seeded random mutations of the golden files: each is refused, or reads to a
// graph that our writer writes and reads back the same. Runs under the
// sanitizers with the rest, so a stray read or an endless loop shows.
TEST(NrbfFuzz, MutatedGoldenFilesNeverBreakTheReader) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const GoldenCase& c : GoldenCases())
        seeds.push_back(T::ReadBytes(T::GoldenFolder() / c.file));
    std::mt19937 random(20240611);
    // Held for the whole test, as the calls below go straight to Read() and bypass the quiet
    // helper.
    T::RecordedLog quiet;
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        int edits = 1 + static_cast<int>(random() % 4);
        // An erase can empty a short buffer, and the next edit would then divide by zero when it
        // picks a position.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = random() % bytes.size();
            switch (random() % 5) {
                case 0:
                    bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                case 1:
                    bytes[at] = static_cast<uint8_t>(random());
                    break;
                case 2:
                    bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at));
                    break;
                case 3:
                    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at),
                                 static_cast<uint8_t>(random()));
                    break;
                default: {
                    // A small number where a length or an id may sit.
                    static const uint8_t values[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF};
                    bytes[at] = values[random() % std::size(values)];
                }
            }
        }
        std::optional<Nrbf::Object> got = Nrbf::Read(bytes);
        // A refusal is a good outcome for a mutated stream; only accepted graphs have something
        // further to check.
        if (!got) continue;
        ++accepted;
        // Compares graphs, since the writer may lay the same content out differently from the
        // mutated input. The round number, with the fixed seed, is enough to find the stream
        // again.
        ASSERT_EQ(Nrbf::Read(Nrbf::Write(*got)), got) << "round " << round;
    }
    // Some mutations land in text bytes or numbers and still read.
    EXPECT_GT(accepted, 0);
}

}  // namespace
