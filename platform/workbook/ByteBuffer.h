#pragma once
// A growing byte buffer with little-endian appends, the byte order of every field of an
// .xls file.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform::xls {

class ByteBuffer {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value)
    {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void f64(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void append(const ByteBuffer& other) { bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end()); }
    // UTF-16 code units, either as their low bytes (all below 0x100) or as two bytes each.
    void chars(std::u16string_view units, bool compressed)
    {
        for (const char16_t unit : units) {
            if (compressed)
                u8(static_cast<std::uint8_t>(unit));
            else
                u16(static_cast<std::uint16_t>(unit));
        }
    }
    void patchU32(std::size_t offset, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> release() { return std::move(bytes_); }
    void clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// True when every code unit fits in one byte, so the text can be stored compressed.
inline bool fitsInOneByte(std::u16string_view units)
{
    for (const char16_t unit : units) {
        if (unit > 0xFF)
            return false;
    }
    return true;
}

} // namespace platform::xls
