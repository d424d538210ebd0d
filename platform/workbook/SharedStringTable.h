#pragma once
// The workbook's table of shared strings: every text cell refers to its string by index.
// Serialised as one SST record, CONTINUE records as needed and the EXTSST index.
#include "platform/workbook/ByteBuffer.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::xls {

class SharedStringTable {
public:
    // The index of the text (added once, however often it is used); counts one use.
    std::uint32_t add(const std::u16string& text);

    std::uint32_t uniqueCount() const { return static_cast<std::uint32_t>(strings_.size()); }

    // Appends the SST, its CONTINUE records and EXTSST to the stream, which must hold
    // everything that comes before them (EXTSST keeps stream offsets).
    void writeTo(ByteBuffer& stream) const;

private:
    std::vector<std::u16string> strings_;
    std::unordered_map<std::u16string, std::uint32_t> indexes_;
    std::uint32_t uses_ = 0;
};

} // namespace platform::xls
