/*
 * Reads a byte buffer from front to back, checking that enough bytes are left before touching
 * them; a failure throws an NrbfError that names the byte position.
 */
#include "core/nrbf/NrbfCursor.h"

#include "core/nrbf/NrbfError.h"

namespace plimble {

namespace {
constexpr int kMaxLengthBytes = 5;           // 5 x 7 bits hold any int32 length
constexpr uint8_t kLastLengthByteMax = 0x07;  // the 5th byte may hold bits 28 to 30 only
}  // namespace

void NrbfCursor::Need(size_t count) const {
    if (count > Remaining())
        Fail("the stream ends too soon (" + std::to_string(count - Remaining()) + " more byte(s) needed)");
}

uint8_t NrbfCursor::Byte() {
    Need(1);
    return bytes_[offset_++];
}

uint64_t NrbfCursor::Unsigned(size_t width) {
    Need(width);
    uint64_t value = 0;
    // Lowest byte first: 34 12 (hex) gives 0x1234. The width must not exceed 8.
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += width;
    return value;
}

// The length comes in groups of seven bits, lowest first: AC 02 (hex) gives 44 + 2 * 128 = 300.
// The returned view points into the buffer.
std::string_view NrbfCursor::LengthPrefixedString() {
    size_t start = offset_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
        uint8_t b = Byte();
        // A fifth byte with its top bit set fails here too, so the loop never reaches a sixth.
        if (i == kMaxLengthBytes - 1 && b > kLastLengthByteMax) FailAt(start, "a string length beyond 2^31 - 1");
        length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
        if (!(b & 0x80)) break;
    }
    Need(length);
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + offset_), length);
    offset_ += length;
    return text;
}

void NrbfCursor::Skip(size_t count) {
    Need(count);
    offset_ += count;
}

void NrbfCursor::Fail(const std::string& what) const { FailAt(offset_, what); }

void NrbfCursor::FailAt(size_t offset, const std::string& what) const {
    throw NrbfError("at byte " + std::to_string(offset) + ": " + what);
}

}  // namespace plimble
