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

    bool isFirst() const { return first_; }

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

// How many of the units fit in the room without parting a surrogate pair.
std::size_t unitsThatFit(std::u16string_view units, std::size_t unitSize, std::size_t room)
{
    std::size_t count = std::min(units.size(), room / unitSize);
    if (count > 0 && count < units.size() && isHighSurrogate(units[count - 1]))
        --count;
    return count;
}

// True when the string's header and first character fit in the room and its other
// characters in at most one CONTINUE record after it.
bool fitsHereOrInNextRecord(std::u16string_view text, std::size_t unitSize, std::size_t room)
{
    constexpr std::size_t kHeaderSize = 3;
    if (room < kHeaderSize)
        return false;
    const std::size_t here = unitsThatFit(text, unitSize, room - kHeaderSize);
    if (here == 0 && !text.empty())
        return false;
    const std::size_t rest = text.size() - here;
    return rest * unitSize <= kMaxRecordData - 1; // the CONTINUE repeats the flags byte
}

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
    constexpr std::size_t kCountsSize = 8;

    for (std::size_t index = 0; index < strings_.size(); ++index) {
        const std::u16string& text = strings_[index];
        const bool compressed = fitsInOneByte(text);
        const std::size_t unitSize = compressed ? 1 : 2;
        const bool freshRecord = filler.body().size() == (filler.isFirst() ? kCountsSize : 0);
        // A string starts where its header and first character fit, and where it ends in
        // the next record at the latest (some readers misread a string that runs on through
        // a second CONTINUE); one too long for that starts a record of its own and goes on
        // through as many as it needs.
        if (!freshRecord && !fitsHereOrInNextRecord(text, unitSize, filler.room()))
            filler.flush();

        if (index % perBucket == 0)
            buckets.push_back(
                {static_cast<std::uint32_t>(filler.streamOffset()), static_cast<std::uint16_t>(filler.recordOffset())});

        filler.body().u16(static_cast<std::uint16_t>(text.size()));
        filler.body().u8(compressed ? 0x00 : 0x01);

        std::u16string_view rest(text);
        for (;;) {
            const std::size_t count = unitsThatFit(rest, unitSize, filler.room());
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
