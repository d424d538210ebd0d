/*
 * Reads BIFF8 data in two layers without copying the record bytes. BiffRecordReader cuts the
 * stream into records, and takeContinues collects the data of following CONTINUE records as
 * segments; ContinuedReader then reads numbers and texts across such segments. Both hold only
 * spans, so the stream's bytes must outlive them. A failed field read does not go back to where it
 * began, so the position is of no use after one.
 */
#include "platform/workbook/BiffRecordReader.h"

#include "platform/workbook/BiffRecord.h"

namespace platform::xls {

BiffRecordReader::BiffRecordReader(std::span<const std::uint8_t> stream, std::size_t offset)
    : stream_(stream), offset_(offset)
{
}

bool BiffRecordReader::next(BiffRecordView& record)
{
    // Ending exactly here is a normal end, not damage. The test also keeps the subtractions below
    // from wrapping around.
    if (offset_ >= stream_.size())
        return false;
    if (stream_.size() - offset_ < 4) {
        damaged_ = true;
        return false;
    }
    const std::uint8_t* header = stream_.data() + offset_;
    const std::size_t length = header[2] | header[3] << 8;
    // With 10 bytes left, 6 remain after the header, so a length of 7 is damage. The offset stays
    // put, and later calls fail the same way.
    if (stream_.size() - offset_ - 4 < length) {
        damaged_ = true;
        return false;
    }
    record.id = static_cast<std::uint16_t>(header[0] | header[1] << 8);
    record.data = stream_.subspan(offset_ + 4, length);
    offset_ += 4 + length;
    return true;
}

void BiffRecordReader::takeContinues(std::vector<std::span<const std::uint8_t>>& segments)
{
    for (;;) {
        // next moves the offset, so it is put back when the record is not a CONTINUE; the caller's
        // following next then returns that record.
        const std::size_t saved = offset_;
        BiffRecordView record;
        if (!next(record))
            return;
        if (record.id != kContinue) {
            offset_ = saved;
            return;
        }
        segments.push_back(record.data);
    }
}

ContinuedReader::ContinuedReader(std::vector<std::span<const std::uint8_t>> segments) : segments_(std::move(segments))
{
}

bool ContinuedReader::settle()
{
    // A loop, because several empty segments may follow one another.
    while (segment_ < segments_.size() && position_ == segments_[segment_].size()) {
        ++segment_;
        position_ = 0;
    }
    return segment_ < segments_.size();
}

bool ContinuedReader::atEnd() { return !settle(); }

bool ContinuedReader::u8(std::uint8_t& out)
{
    if (!settle())
        return false;
    out = segments_[segment_][position_++];
    return true;
}

bool ContinuedReader::u16(std::uint16_t& out)
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    // Read byte by byte, so the low byte may end one segment and the high byte begin the next.
    if (!u8(low) || !u8(high))
        return false;
    out = static_cast<std::uint16_t>(low | high << 8);
    return true;
}

bool ContinuedReader::u32(std::uint32_t& out)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    if (!u16(low) || !u16(high))
        return false;
    out = low | static_cast<std::uint32_t>(high) << 16;
    return true;
}

bool ContinuedReader::skip(std::size_t count)
{
    while (count > 0) {
        if (!settle())
            return false;
        // Skipping 10 bytes with 4 left here takes 4, then 6 from the next segment.
        const std::size_t here = std::min(count, segments_[segment_].size() - position_);
        position_ += here;
        count -= here;
    }
    return true;
}

bool ContinuedReader::characters(std::size_t count, bool wide, std::u16string& out)
{
    out.clear();
    out.reserve(count);
    while (count > 0) {
        // settle must not be used here: it would step over the boundary unnoticed, and the storage
        // byte would be read as a character. The segment index is valid because unicodeString has
        // just read the flags from it.
        if (position_ == segments_[segment_].size()) {
            // The text goes on in the next record, which first says how its characters
            // are stored.
            if (segment_ + 1 >= segments_.size() || segments_[segment_ + 1].empty())
                return false;
            ++segment_;
            position_ = 0;
            wide = (segments_[segment_][position_++] & 0x01) != 0;
        }
        const auto& data = segments_[segment_];
        const std::size_t unitSize = wide ? 2 : 1;
        // Counts whole characters only: 5 bytes left hold two wide ones, and if more are wanted
        // the odd byte makes the next round fail.
        const std::size_t here = std::min(count, (data.size() - position_) / unitSize);
        if (here == 0)
            return false; // half a character before the record ends
        for (std::size_t i = 0; i < here; ++i) {
            // A one-byte character is the low half of its UTF-16 unit: 0xE9 becomes U+00E9.
            out.push_back(wide ? static_cast<char16_t>(data[position_] | data[position_ + 1] << 8)
                               : static_cast<char16_t>(data[position_]));
            position_ += unitSize;
        }
        count -= here;
    }
    return true;
}

bool ContinuedReader::unicodeString(std::size_t countBytes, bool richExtended, std::u16string& out)
{
    std::size_t count = 0;
    if (countBytes == 1) {
        std::uint8_t c = 0;
        if (!u8(c))
            return false;
        count = c;
    } else {
        std::uint16_t c = 0;
        if (!u16(c))
            return false;
        count = c;
    }
    std::uint8_t flags = 0;
    if (!u8(flags))
        return false;
    // Both sizes stand before the characters but their data after them, so they are kept until the
    // end.
    std::uint16_t runs = 0;
    std::uint32_t phoneticBytes = 0;
    if (richExtended && (flags & 0x08) && !u16(runs))
        return false;
    if (richExtended && (flags & 0x04) && !u32(phoneticBytes))
        return false;
    if (!characters(count, (flags & 0x01) != 0, out))
        return false;
    // Each run takes 4 bytes, so 3 runs skip 12. Leaving them unread would make the next text
    // start in the wrong place.
    return skip(4 * static_cast<std::size_t>(runs)) && skip(phoneticBytes);
}

} // namespace platform::xls
