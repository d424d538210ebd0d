#pragma once
// Reading side of the BIFF8 framing: records one after the other, and the data of a record
// together with the CONTINUE records that carry on its contents, read as one sequence of
// bytes in which texts may break at any record boundary.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::xls {

struct BiffRecordView {
    std::uint16_t id = 0;
    std::span<const std::uint8_t> data;
};

class BiffRecordReader {
public:
    BiffRecordReader(std::span<const std::uint8_t> stream, std::size_t offset);

    // The next record; false at the end of the stream, or when the record runs past it
    // (then damaged() is true).
    bool next(BiffRecordView& record);
    bool damaged() const { return damaged_; }

    // Appends the data of the CONTINUE records that follow, consuming them.
    void takeContinues(std::vector<std::span<const std::uint8_t>>& segments);

private:
    std::span<const std::uint8_t> stream_;
    std::size_t offset_;
    bool damaged_ = false;
};

// Reads across a record's data and its CONTINUE records. Plain fields simply go on in the
// next record; the characters of a text go on after a byte that says whether they are
// stored as one or two bytes each. Every read fails rather than run past the last record.
class ContinuedReader {
public:
    explicit ContinuedReader(std::vector<std::span<const std::uint8_t>> segments);

    bool u8(std::uint8_t& out);
    bool u16(std::uint16_t& out);
    bool u32(std::uint32_t& out);
    bool skip(std::size_t count);
    bool atEnd();

    // A BIFF8 text: its character count (one or two bytes, `countBytes`), its flags, then
    // the characters. `richExtended` texts (shared strings) may also carry formatting runs
    // and phonetic data, which are skipped.
    bool unicodeString(std::size_t countBytes, bool richExtended, std::u16string& out);

private:
    bool characters(std::size_t count, bool wide, std::u16string& out);
    // Moves past exhausted segments; false when none is left.
    bool settle();

    std::vector<std::span<const std::uint8_t>> segments_;
    std::size_t segment_ = 0;
    std::size_t position_ = 0;
};

} // namespace platform::xls
