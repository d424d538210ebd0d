/*
 * Keeps a position in borrowed bytes and moves it forward as fields are taken. The wider reads are
 * built from the narrower ones, after checking their full width.
 */
#pragma once
// Little-endian reads from a span of bytes that never run past its end: each read either
// yields the whole field or fails and leaves the position where it was.
#include <cstdint>
#include <cstring>
#include <span>

namespace platform::xls {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Cannot wrap below zero, because no read moves the position past the end.
    std::size_t remaining() const { return bytes_.size() - position_; }
    std::size_t position() const { return position_; }

    bool u8(std::uint8_t& out)
    {
        if (remaining() < 1)
            return false;
        out = bytes_[position_++];
        return true;
    }
    bool u16(std::uint16_t& out)
    {
        if (remaining() < 2)
            return false;
        // The low byte comes first: 34 12 gives 0x1234.
        out = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return true;
    }
    bool u32(std::uint32_t& out)
    {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        // The full width is checked before the first half is read; otherwise a field cut off in
        // the middle would fail with the position already moved by 2.
        if (remaining() < 4 || !u16(low) || !u16(high))
            return false;
        out = low | static_cast<std::uint32_t>(high) << 16;
        return true;
    }
    bool f64(double& out)
    {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        if (remaining() < 8 || !u32(low) || !u32(high))
            return false;
        const std::uint64_t bits = low | static_cast<std::uint64_t>(high) << 32;
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }
    bool skip(std::size_t count)
    {
        if (remaining() < count)
            return false;
        position_ += count;
        return true;
    }
    // `out` points into the same memory, without a copy, so it is valid only as long as the
    // underlying bytes. On failure it is left unchanged.
    bool bytes(std::size_t count, std::span<const std::uint8_t>& out)
    {
        if (remaining() < count)
            return false;
        out = bytes_.subspan(position_, count);
        position_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace platform::xls
