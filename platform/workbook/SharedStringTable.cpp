#include "platform/workbook/SharedStringTable.h"

#include "platform/workbook/BiffRecord.h"

#include <algorithm>

namespace platform::xls {

namespace {

constexpr std::uint32_t kMinStringsPerBucket = 8;
constexpr std::uint32_t kMaxBuckets = 128;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Fills SST and CONTINUE records one after the other. The first record is the SST, every
// following one a CONTINUE.
class RecordFiller {
public:
    explicit RecordFiller(ByteBuffer& stream) : stream_(stream) {}

    std::size_t room() const { return kMaxRecordData - body_.size(); }
    ByteBuffer& body() { return body_; }
    // Where the next byte of the body will land, in the stream and in its record.
    std::size_t streamOffset() const { return stream_.size() + 4 + body_.size(); }
    std::size_t recordOffset() const { return 4 + body_.size(); }

    void flush()
    {
        appendRecord(stream_, first_ ? kSst : kContinue, body_);
        first_ = false;
        body_.clear();
    }

private:
    ByteBuffer& stream_;
    ByteBuffer body_;
    bool first_ = true;
};

struct BucketEntry {
    std::uint32_t streamOffset;
    std::uint16_t recordOffset;
};

} // namespace

std::uint32_t SharedStringTable::add(const std::u16string& text)
{
    ++uses_;
    const auto [it, inserted] = indexes_.try_emplace(text, static_cast<std::uint32_t>(strings_.size()));
    if (inserted)
        strings_.push_back(text);
    return it->second;
}

void SharedStringTable::writeTo(ByteBuffer& stream) const
{
    const std::uint32_t perBucket = std::min<std::uint32_t>(
        0xFFFF, std::max(kMinStringsPerBucket, (uniqueCount() + kMaxBuckets - 1) / kMaxBuckets));
    std::vector<BucketEntry> buckets;

    RecordFiller filler(stream);
    filler.body().u32(uses_);
    filler.body().u32(uniqueCount());

    for (std::size_t index = 0; index < strings_.size(); ++index) {
        const std::u16string& text = strings_[index];
        const bool compressed = fitsInOneByte(text);
        const std::size_t unitSize = compressed ? 1 : 2;
        // The header (length and flags) and the first character stay in one record.
        std::size_t firstCharBytes = 0;
        if (!text.empty())
            firstCharBytes = (isHighSurrogate(text[0]) && text.size() > 1) ? 4 : unitSize;
        if (filler.room() < 3 + firstCharBytes)
            filler.flush();

        if (index % perBucket == 0)
            buckets.push_back({static_cast<std::uint32_t>(filler.streamOffset()),
                               static_cast<std::uint16_t>(filler.recordOffset())});

        filler.body().u16(static_cast<std::uint16_t>(text.size()));
        filler.body().u8(compressed ? 0x00 : 0x01);

        std::u16string_view rest(text);
        for (;;) {
            std::size_t count = std::min(rest.size(), filler.room() / unitSize);
            // Never part a surrogate pair: a character is whole in one record.
            if (count > 0 && count < rest.size() && isHighSurrogate(rest[count - 1]))
                --count;
            filler.body().chars(rest.substr(0, count), compressed);
            rest.remove_prefix(count);
            if (rest.empty())
                break;
            // The characters go on in a CONTINUE record, which starts with the flags byte.
            filler.flush();
            filler.body().u8(compressed ? 0x00 : 0x01);
        }
    }
    filler.flush();

    ByteBuffer extSst;
    extSst.u16(static_cast<std::uint16_t>(perBucket));
    for (const BucketEntry& bucket : buckets) {
        extSst.u32(bucket.streamOffset);
        extSst.u16(bucket.recordOffset);
        extSst.u16(0);
    }
    appendRecord(stream, kExtSst, extSst);
}

} // namespace platform::xls
