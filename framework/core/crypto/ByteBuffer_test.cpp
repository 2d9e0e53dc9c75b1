/*
 * Pins down the byte layout, growth steps, position arithmetic and failure behaviour of
 * ByteBuffer. Most cases write a few known bytes, move the positions and then compare ToArray(),
 * which shows what was written, or GetReadAbleArray(), which shows the whole storage with its zero
 * fill. The failure cases also check the state left behind, since a read that throws must not move
 * the read position. One case runs several writers at once and reads only after they have
 * finished.
 */
#include "framework/core/crypto/ByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace Ostra {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ByteBufferNumbers, AreBigEndian) {
    // Starting from no storage at all also covers growth from size 0.
    ByteBuffer b(0);
    b.WriteInt(1);
    b.WriteShort(-2);
    b.WriteUshort(0xABCD);
    b.WriteFloat(1.0f);
    // -2.5 is -1.25 * 2^1: the sign and exponent bits give C00 and the fraction .25 gives the 4,
    // hence C0 04 and six zero bytes.
    b.WriteDouble(-2.5);
    b.WriteUlong(0x0102030405060708ull);
    const Bytes expected{0,    0,    0,    1,                  // int
                         0xFF, 0xFE, 0xAB, 0xCD,               // short, ushort
                         0x3F, 0x80, 0,    0,                  // float
                         0xC0, 0x04, 0,    0,    0, 0, 0, 0,   // double
                         1,    2,    3,    4,    5, 6, 7, 8};  // ulong
    EXPECT_EQ(b.ToArray(), expected);
}

TEST(ByteBufferNumbers, RoundTripExtremes) {
    // Four bytes are far fewer than the 41 written, so the storage grows in the middle of the
    // sequence and must keep what is already there. No type is stored with a value, so the reads
    // have to follow the order of the writes.
    ByteBuffer b(4);
    b.WriteByte(0xFF);
    b.WriteShort(std::numeric_limits<int16_t>::min());
    b.WriteUshort(std::numeric_limits<uint16_t>::max());
    b.WriteInt(std::numeric_limits<int32_t>::min());
    b.WriteUint(std::numeric_limits<uint32_t>::max());
    b.WriteLong(std::numeric_limits<int64_t>::min());
    b.WriteUlong(std::numeric_limits<uint64_t>::max());
    b.WriteFloat(-0.1f);
    // The smallest denormal has only its lowest bit set, so losing the last byte would turn it
    // into 0.
    b.WriteDouble(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(b.ReadableBytes(), 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8);
    EXPECT_EQ(b.ReadByte(), 0xFF);
    EXPECT_EQ(b.ReadShort(), std::numeric_limits<int16_t>::min());
    EXPECT_EQ(b.ReadUshort(), std::numeric_limits<uint16_t>::max());
    EXPECT_EQ(b.ReadInt(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(b.ReadUint(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(b.ReadLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(b.ReadUlong(), std::numeric_limits<uint64_t>::max());
    // Exact comparison is right here because the bit pattern travels unchanged, with no rounding.
    EXPECT_EQ(b.ReadFloat(), -0.1f);
    EXPECT_EQ(b.ReadDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(b.ReadableBytes(), 0);
}

TEST(ByteBufferGrowth, DoublesTheRoundedSize) {
    struct Case {
        int32_t initial, write, capacity;
    };
    // The capacity is twice the rounded old size if that is enough, else twice the rounded needed
    // size. 3 to 100: 2 * 8 = 16 is too small, so 2 * 128 = 256. 16 to 16 needs no growth and
    // stays.
    const Case cases[] = {
        {10, 12, 32}, {2, 3, 4}, {0, 1, 4}, {16, 16, 16}, {8, 9, 16}, {2, 9, 32}, {3, 100, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " + " << c.write);
        ByteBuffer b(c.initial);
        Bytes data(static_cast<size_t>(c.write));
        // Counting from 1 keeps the data distinct from the zero fill of new storage.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i + 1);
        b.WriteBytes(data);
        EXPECT_EQ(b.GetCapacity(), c.capacity);
        EXPECT_EQ(b.GetReadAbleArray().size(), static_cast<size_t>(c.capacity));
        EXPECT_EQ(b.ToArray(), data);
    }
}

TEST(ByteBufferWrite, ShortSourceFailsAfterGrowing) {
    ByteBuffer b(2);
    b.WriteByte(7);
    const Bytes three{1, 2, 3};
    // Start 1 plus length 3 needs 4 source bytes and there are 3. The growth has already happened
    // by then, from 2 to 2 * 2 = 4.
    EXPECT_THROW(b.WriteBytes(three, 1, 3), std::out_of_range);
    EXPECT_EQ(b.GetCapacity(), 4);  // grown for 1 + 3 bytes
    EXPECT_EQ(b.ToArray(), Bytes{7});
    EXPECT_THROW(b.WriteBytes(three, -1, 1), std::out_of_range);
    EXPECT_THROW(b.WriteBytes(three, 0, -1), std::out_of_range);
    // The buffer still works: the lock was released.
    b.WriteBytes(three, 2);
    EXPECT_EQ(b.ToArray(), (Bytes{7, 1, 2}));
}

TEST(ByteBufferWrite, OtherBufferAddsItsWrittenBytes) {
    ByteBuffer source(8);
    source.WriteShort(0x0102);
    // One byte is now read and one is readable, yet the copy starts at byte 0 and takes both.
    source.ReadByte();
    ByteBuffer b(0);
    b.Write(source);
    EXPECT_EQ(b.ToArray(), (Bytes{1, 2}));  // read bytes included
    source.ReadByte();
    b.Write(source);  // nothing readable left
    EXPECT_EQ(b.ToArray(), (Bytes{1, 2}));
    // Its two bytes are copied out before they are appended, so the source does not change during
    // the write.
    b.Write(b);
    EXPECT_EQ(b.ToArray(), (Bytes{1, 2, 1, 2}));
}

TEST(ByteBufferRead, PastTheStorageFailsAndTakesNothing) {
    ByteBuffer b(6);
    b.WriteShort(0x0102);
    // Bounded by the storage, not by what was written.
    EXPECT_EQ(b.ReadInt(), 0x01020000);
    // Two bytes written minus four read.
    EXPECT_EQ(b.ReadableBytes(), -2);
    // Position 4 plus 4 bytes is 8, past the 6 bytes of storage, while the two-byte read below
    // still fits exactly.
    EXPECT_THROW(b.ReadInt(), std::out_of_range);
    EXPECT_EQ(b.GetReadIndex(), 4);
    EXPECT_EQ(b.ReadShort(), 0);
    EXPECT_THROW(b.ReadByte(), std::out_of_range);
    // The jump itself succeeds, from 6 to -4; only the read after it fails, and the position stays
    // at -4.
    b.JumpReaderIndex(-10);
    EXPECT_THROW(b.ReadByte(), std::out_of_range);
    EXPECT_EQ(b.GetReadIndex(), -4);
}

TEST(ByteBufferRead, ReadBytesStopsAtTheFailingByte) {
    ByteBuffer b(Bytes{1, 2, 3, 4});
    Bytes out(8, 0);
    // Six bytes are asked for and four exist: the fifth read throws after out[1] to out[4] have
    // been filled.
    EXPECT_THROW(b.ReadBytes(out, 1, 6), std::out_of_range);
    EXPECT_EQ(b.GetReadIndex(), 4);
    EXPECT_EQ(out, (Bytes{0, 1, 2, 3, 4, 0, 0, 0}));

    b.SetReaderIndex(0);
    Bytes small(2, 0);
    // Only small[1] has room. The second step fails on the destination before reading, so the
    // position is 1 and not 2.
    EXPECT_THROW(b.ReadBytes(small, 1, 2), std::out_of_range);
    EXPECT_EQ(b.GetReadIndex(), 1);
    EXPECT_EQ(small, (Bytes{0, 1}));
}

TEST(ByteBufferPositions, MarksResetsAndClear) {
    ByteBuffer b(Bytes{1, 2, 3, 4});
    EXPECT_EQ(b.ReadableBytes(), 0);  // the given bytes are storage, not written
    b.WriteInt(0x0A0B0C0D);           // writes from 0 over them
    EXPECT_EQ(b.GetReadAbleArray(), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    b.ReadByte();
    b.MarkReaderIndex();
    b.ReadShort();
    // A negative index is ignored, so the position stays at 3, after one byte and one short.
    b.SetReaderIndex(-1);
    EXPECT_EQ(b.GetReadIndex(), 3);
    b.ResetReaderIndex();
    EXPECT_EQ(b.GetReadIndex(), 1);
    b.JumpReaderIndex(2);
    EXPECT_EQ(b.ReadByte(), 0x0D);
    EXPECT_EQ(b.ToArray(), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));

    b.MarkWriterIndex();
    // The fifth byte forces growth from 4 to 2 * 8 = 16, the capacity checked after Clear().
    // Resetting the write position then takes the 9 out of ToArray() but not out of the storage.
    b.WriteByte(9);
    b.ResetWriterIndex();
    EXPECT_EQ(b.ToArray().size(), 4u);

    b.Clear();
    EXPECT_EQ(b.GetReadIndex(), 0);
    EXPECT_EQ(b.ReadableBytes(), 0);
    EXPECT_EQ(b.GetCapacity(), 16);
    EXPECT_EQ(b.GetReadAbleArray().size(), 16u);
    EXPECT_EQ(b.ReadInt(), 0x0A0B0C0D);  // storage kept
}

TEST(ByteBufferDiscard, DropsReadBytesAndShiftsPositions) {
    ByteBuffer b(8);
    b.WriteBytes(Bytes{1, 2, 3, 4, 5, 6});
    b.ReadByte();
    b.MarkReaderIndex();  // 1
    b.ReadShort();
    b.MarkWriterIndex();  // 6
    // Three bytes go: the write position and its mark move from 6 to 3, and the read mark from 1
    // to -2, which is raised to 0. The storage shrinks from 8 to 5 bytes while the reported
    // capacity stays at 8.
    b.DiscardReadBytes();
    EXPECT_EQ(b.GetReadIndex(), 0);
    EXPECT_EQ(b.ReadableBytes(), 3);
    EXPECT_EQ(b.GetReadAbleArray().size(), 5u);
    EXPECT_EQ(b.GetCapacity(), 8);
    EXPECT_EQ(b.ToArray(), (Bytes{4, 5, 6}));
    // The saved read position fell among the dropped bytes: it now stands at
    // the first byte left.
    b.ReadByte();
    b.ResetReaderIndex();
    EXPECT_EQ(b.ReadByte(), 4);
    b.ResetWriterIndex();
    // The write mark now stands at 3 and one byte has been read again.
    EXPECT_EQ(b.ReadableBytes(), 2);

    b.WriteByte(7);
    EXPECT_EQ(b.ToArray(), (Bytes{4, 5, 6, 7}));
}

TEST(ByteBufferDiscard, MarksAheadOfTheReadPositionMoveWithTheBytes) {
    ByteBuffer b(8);
    b.WriteBytes(Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    b.SetReaderIndex(5);
    b.MarkReaderIndex();
    b.SetReaderIndex(2);
    // The mark at 5 moves to 3 when two bytes are dropped, so it still points at the value 6.
    b.DiscardReadBytes();
    b.ResetReaderIndex();
    EXPECT_EQ(b.ReadByte(), 6);
}

TEST(ByteBufferDiscard, ReadingPastTheWrittenBytesLeavesNothingWritten) {
    ByteBuffer b(8);
    b.WriteShort(0x0102);
    b.ReadInt();
    // The write position would become 2 - 4 = -2 and is held at 0, so the next write starts at the
    // front.
    b.DiscardReadBytes();
    EXPECT_EQ(b.ReadableBytes(), 0);
    b.WriteByte(9);
    EXPECT_EQ(b.ToArray(), Bytes{9});

    ByteBuffer c(2);
    // Setting the position past the storage is accepted; discarding up to it is what throws.
    c.SetReaderIndex(3);
    EXPECT_THROW(c.DiscardReadBytes(), std::out_of_range);
}

TEST(ByteBufferThreaded, ConcurrentWritesLoseNothing) {
    ByteBuffer b(0);
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&b, t] {
            // Each thread writes its own range, thread 1 from 2000 to 3999 for example, so
            // together they cover 0 to 7999 once each.
            for (int i = 0; i < kEach; ++i) b.WriteInt(t * kEach + i);
        });
    // Reads take no lock, so all writers must be done first.
    for (auto& t : threads) t.join();
    ASSERT_EQ(b.ReadableBytes(), kThreads * kEach * 4);
    std::vector<int32_t> values;
    while (b.ReadableBytes() > 0) values.push_back(b.ReadInt());
    // Threads interleave in any order. After sorting, value i at index i proves that no number was
    // lost, repeated or torn.
    std::sort(values.begin(), values.end());
    for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(values[static_cast<size_t>(i)], i);
}

TEST(ByteBuffer, AllocateAndBadCapacity) {
    // ByteBuffer can be neither copied nor moved; this compiles because the returned temporary is
    // built directly in `a`.
    auto a = ByteBuffer::Allocate(3);
    EXPECT_EQ(a.GetCapacity(), 3);
    EXPECT_EQ(a.GetReadAbleArray(), Bytes(3, 0));
    auto b = ByteBuffer::Allocate(Bytes{5, 6});
    EXPECT_EQ(b.GetCapacity(), 2);
    // Reading works although nothing was written, since reads are bounded by the storage.
    EXPECT_EQ(b.ReadShort(), 0x0506);
    EXPECT_THROW(ByteBuffer(-1), std::invalid_argument);
}

}  // namespace
}  // namespace Ostra
