/*
 * Keeps bytes in one vector with separate read and write positions. Typed writes all pass through
 * WriteNumber into the three-argument WriteBytes, which takes the lock, grows the storage, copies
 * and then advances the write position. Typed reads pass through ReadNumber, which checks against
 * the storage size and moves the read position without locking. Positions are signed 32-bit
 * values, so construction and growth refuse more than INT32_MAX bytes, and sums that could
 * overflow are done in 64 bits first.
 */
#include "framework/core/crypto/ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <stdexcept>
#include <type_traits>

namespace Ostra {

namespace {

// Saturates instead of wrapping: the difference of two int32_t values can need 33 bits, so 0 -
// (-2147483648) gives 2147483647 here, not a negative number.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The unsigned integer of the same size, for the bit pattern of any number.
template <typename T>
using Bits =
    std::conditional_t<sizeof(T) == 1, uint8_t,
                       std::conditional_t<sizeof(T) == 2, uint16_t,
                                          std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

}  // namespace

ByteBuffer::ByteBuffer(int32_t size) {
    if (size < 0) throw std::invalid_argument("capacity: must not be negative");
    buf.assign(static_cast<size_t>(size), 0);
    capacity = size;
}

ByteBuffer::ByteBuffer(std::vector<uint8_t> bytes) : buf(std::move(bytes)) {
    if (buf.size() > INT32_MAX) throw std::invalid_argument("bytes: larger than 2 GB");
    capacity = static_cast<int32_t>(buf.size());
}

// Rounds up to a power of two but skips 4: 0 to 2 give 2, 3 to 8 give 8, 9 gives 16.
int64_t ByteBuffer::FixLength(int64_t length) {
    if (length <= 2) return 2;
    int64_t size = 8;
    while (size < length) size *= 2;
    return size;
}

// Doubles the rounded current size, and only if that is still too small doubles the rounded needed
// size. From 10 to 12 bytes: 2 * 16 = 32. From 2 to 9: 2 * 2 = 4 is too small, so 2 * 16 = 32.
// Growth ends at 2^30 bytes, since the next step, 2^31, exceeds INT32_MAX and throws.
void ByteBuffer::FixSizeAndReset(int64_t currLen, int64_t futureLen) {
    if (futureLen <= currLen) return;
    int64_t size = 2 * FixLength(currLen);
    if (size < futureLen) size = 2 * FixLength(futureLen);
    if (size > INT32_MAX) throw std::length_error("ByteBuffer: storage beyond 2 GB");
    buf.resize(static_cast<size_t>(size), 0);
    capacity = static_cast<int32_t>(size);
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> bytes, int32_t startIndex, int32_t length) {
    // std::mutex is not recursive, so the other write methods must call this one without holding
    // the lock. The guard also releases it when a check below throws.
    std::lock_guard guard(lock);
    FixSizeAndReset(static_cast<int64_t>(buf.size()), int64_t{writeIndex} + length);
    // The signs are tested before the casts, because a negative value cast to size_t becomes huge
    // and the sum could wrap to a small one.
    if (startIndex < 0 || length < 0 ||
        static_cast<size_t>(startIndex) + static_cast<size_t>(length) > bytes.size())
        throw std::out_of_range("bytes: fewer bytes than asked for");
    std::copy_n(bytes.begin() + startIndex, length, buf.begin() + writeIndex);
    writeIndex += length;
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> bytes, int32_t length) {
    WriteBytes(bytes, 0, length);
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() > INT32_MAX) throw std::length_error("bytes: larger than 2 GB");
    WriteBytes(bytes, 0, static_cast<int32_t>(bytes.size()));
}

void ByteBuffer::Write(const ByteBuffer& buffer) {
    // ToArray() makes a separate copy first, so a buffer can be written to itself.
    if (buffer.ReadableBytes() > 0) WriteBytes(buffer.ToArray());
}

// Fills the array from its last byte back, so the lowest byte ends up last: 0xABCD becomes AB, CD.
// The number goes out in one WriteBytes call, under one lock, so concurrent writers cannot split
// it.
template <typename T>
void ByteBuffer::WriteNumber(T value) {
    auto bits = std::bit_cast<Bits<T>>(value);
    uint8_t bytes[sizeof(T)];
    for (size_t i = sizeof(T); i-- > 0;) {
        bytes[i] = static_cast<uint8_t>(bits & 0xFF);
        if constexpr (sizeof(T) > 1) bits >>= 8;
    }
    WriteBytes(bytes);
}

void ByteBuffer::WriteByte(uint8_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteShort(int16_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteUshort(uint16_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteInt(int32_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteUint(uint32_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteLong(int64_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteUlong(uint64_t value) {
    WriteNumber(value);
}
void ByteBuffer::WriteFloat(float value) {
    WriteNumber(value);
}
void ByteBuffer::WriteDouble(double value) {
    WriteNumber(value);
}

template <typename T>
T ByteBuffer::ReadNumber() {
    // A negative position is possible after JumpReaderIndex and must be caught before the cast: -1
    // as size_t plus 4 wraps to 3 and would pass the size test.
    if (readIndex < 0 || static_cast<size_t>(readIndex) + sizeof(T) > buf.size())
        throw std::out_of_range("ByteBuffer: read past the end of the storage");
    Bits<T> bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) {
        if constexpr (sizeof(T) > 1) bits <<= 8;
        bits |= buf[static_cast<size_t>(readIndex) + i];
    }
    readIndex += static_cast<int32_t>(sizeof(T));
    return std::bit_cast<T>(bits);
}

uint8_t ByteBuffer::ReadByte() {
    return ReadNumber<uint8_t>();
}
int16_t ByteBuffer::ReadShort() {
    return ReadNumber<int16_t>();
}
uint16_t ByteBuffer::ReadUshort() {
    return ReadNumber<uint16_t>();
}
int32_t ByteBuffer::ReadInt() {
    return ReadNumber<int32_t>();
}
uint32_t ByteBuffer::ReadUint() {
    return ReadNumber<uint32_t>();
}
int64_t ByteBuffer::ReadLong() {
    return ReadNumber<int64_t>();
}
uint64_t ByteBuffer::ReadUlong() {
    return ReadNumber<uint64_t>();
}
float ByteBuffer::ReadFloat() {
    return ReadNumber<float>();
}
double ByteBuffer::ReadDouble() {
    return ReadNumber<double>();
}

void ByteBuffer::ReadBytes(std::span<uint8_t> disbytes, int32_t disstart, int32_t len) {
    for (int32_t i = 0; i < len; ++i) {
        const int64_t at = int64_t{disstart} + i;
        // Room is checked before ReadByte(), so a byte that has no place to go stays unread.
        if (at < 0 || static_cast<size_t>(at) >= disbytes.size())
            throw std::out_of_range("disbytes: no room at the next index");
        disbytes[static_cast<size_t>(at)] = ReadByte();
    }
}

// Negative once reading has passed the write position: 2 bytes written and 4 read give -2.
int32_t ByteBuffer::ReadableBytes() const {
    return ClampToInt32(int64_t{writeIndex} - readIndex);
}

void ByteBuffer::SetReaderIndex(int32_t index) {
    if (index >= 0) readIndex = index;
}

// Moves relative to the current position with no bounds check; a position outside the storage
// shows up as an exception at the next typed read.
void ByteBuffer::JumpReaderIndex(int32_t index) {
    readIndex = ClampToInt32(int64_t{readIndex} + index);
}

void ByteBuffer::Clear() {
    readIndex = writeIndex = markReadIndex = markWirteIndex = 0;
}

void ByteBuffer::DiscardReadBytes() {
    const int32_t r = readIndex;
    if (r < 1) return;
    if (static_cast<size_t>(r) > buf.size())
        throw std::out_of_range("ByteBuffer: read position past the end of the storage");
    // The vector shrinks here while `capacity` keeps its value; later growth is decided by
    // buf.size().
    buf.erase(buf.begin(), buf.begin() + r);
    readIndex = 0;
    // Bytes read past the write position were never written: nothing of
    // them is left to keep.
    writeIndex = std::max(writeIndex - r, 0);
    // A saved read position inside the dropped bytes moves to where the
    // reading now stands.
    markReadIndex = std::max(ClampToInt32(int64_t{markReadIndex} - r), 0);
    markWirteIndex = ClampToInt32(int64_t{markWirteIndex} - r);
    if (markWirteIndex < 0 || markWirteIndex < markReadIndex || markWirteIndex < r)
        markWirteIndex = writeIndex;
}

std::vector<uint8_t> ByteBuffer::ToArray() const {
    return {buf.begin(), buf.begin() + writeIndex};
}

}  // namespace Ostra
