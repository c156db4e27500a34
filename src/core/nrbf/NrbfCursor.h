#pragma once
// Little-endian reads over a byte span that never run past its end: every read checks what
// is left and throws NrbfError naming the offset instead.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace plimble {

class NrbfCursor {
public:
    explicit NrbfCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t Byte();
    int16_t Int16() { return static_cast<int16_t>(Unsigned(2)); }
    int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }
    int64_t Int64() { return static_cast<int64_t>(Unsigned(8)); }
    // A string as the format stores it: a length of 1 to 5 bytes, 7 bits each, lowest
    // first, then that many bytes of UTF-8. The view points into the span.
    std::string_view LengthPrefixedString();
    void Skip(size_t count);

    [[nodiscard]] size_t Offset() const { return offset_; }
    [[nodiscard]] size_t Remaining() const { return bytes_.size() - offset_; }
    [[nodiscard]] std::span<const uint8_t> Bytes() const { return bytes_; }
    // Throws NrbfError("at byte <offset>: <what>").
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void FailAt(size_t offset, const std::string& what) const;

private:
    uint64_t Unsigned(size_t width);
    void Need(size_t count) const;

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
};

}  // namespace plimble
