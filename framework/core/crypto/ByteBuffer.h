#pragma once
// Growable byte buffer with separate read and write positions; numbers are
// big-endian. Writes lock the buffer; reads and position changes do not, so a
// buffer shared between threads needs outside coordination for those.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace Ostra {

class ByteBuffer {
  public:
    // New zeroed storage of `capacity` bytes.
    explicit ByteBuffer(int32_t capacity);
    // Takes `bytes` as the storage; both positions start at 0.
    explicit ByteBuffer(std::vector<uint8_t> bytes);
    static ByteBuffer Allocate(int32_t capacity) { return ByteBuffer(capacity); }
    static ByteBuffer Allocate(std::vector<uint8_t> bytes) { return ByteBuffer(std::move(bytes)); }

    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Writes grow the storage first; a source with fewer bytes than asked
    // then fails with std::out_of_range and the write position stays.
    void WriteBytes(std::span<const uint8_t> bytes, int32_t startIndex, int32_t length);
    void WriteBytes(std::span<const uint8_t> bytes, int32_t length);
    void WriteBytes(std::span<const uint8_t> bytes);
    // The other buffer's ToArray(); nothing when it has no readable bytes.
    void Write(const ByteBuffer& buffer);
    void WriteByte(uint8_t value);
    void WriteShort(int16_t value);
    void WriteUshort(uint16_t value);
    void WriteInt(int32_t value);
    void WriteUint(uint32_t value);
    void WriteLong(int64_t value);
    void WriteUlong(uint64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);

    // Reads are bounded by the storage, not by the write position. One that
    // would pass the end throws std::out_of_range and takes nothing.
    uint8_t ReadByte();
    int16_t ReadShort();
    uint16_t ReadUshort();
    int32_t ReadInt();
    uint32_t ReadUint();
    int64_t ReadLong();
    uint64_t ReadUlong();
    float ReadFloat();
    double ReadDouble();
    // Byte by byte: a failure leaves the bytes already copied taken.
    void ReadBytes(std::span<uint8_t> disbytes, int32_t disstart, int32_t len);

    int32_t ReadableBytes() const;
    // Ignored when negative.
    void SetReaderIndex(int32_t index);
    void JumpReaderIndex(int32_t index);
    void MarkReaderIndex() { markReadIndex = readIndex; }
    void MarkWriterIndex() { markWirteIndex = writeIndex; }
    void ResetReaderIndex() { readIndex = markReadIndex; }
    void ResetWriterIndex() { writeIndex = markWirteIndex; }
    // Positions to 0; storage kept.
    void Clear();
    // Drops the bytes before the read position from the storage.
    void DiscardReadBytes();

    // Bytes 0 to the write position, read ones included.
    std::vector<uint8_t> ToArray() const;
    // The storage itself.
    std::vector<uint8_t>& GetReadAbleArray() { return buf; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetReadIndex() const { return readIndex; }

  private:
    template <typename T>
    void WriteNumber(T value);
    template <typename T>
    T ReadNumber();
    void FixSizeAndReset(int64_t currLen, int64_t futureLen);
    static int64_t FixLength(int64_t length);

    std::vector<uint8_t> buf;
    int32_t readIndex = 0;
    int32_t writeIndex = 0;
    int32_t markReadIndex = 0;
    int32_t markWirteIndex = 0;
    int32_t capacity = 0;
    std::mutex lock;
};

}  // namespace Ostra
