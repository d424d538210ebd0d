/*
 * Turns the records of a BIFF8 stream into a Workbook in two stages. The global part comes first
 * and yields the sheet index, the shared strings and the wrap flags of the cell formats; the
 * sheets' own records follow, and their cells refer to those tables by index, so the tables must
 * be complete by then. A step that fails stores its reason in the caller's string and returns
 * false, which travels up until the caller gets an empty optional, never a partly read workbook.
 * The file-level functions first take the stream out of the compound document, then go the same
 * way.
 */
#include "platform/workbook/BiffWorkbookReader.h"

#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/BiffRecordReader.h"
#include "platform/workbook/ByteReader.h"
#include "platform/workbook/CompoundFileReader.h"
#include "platform/workbook/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace platform::xls {

namespace {

constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint8_t kWorksheetSheetType = 0x00; // in the sheet index
constexpr std::uint8_t kWrappedAlignment = 0x08;

// A FORMULA whose result bytes end in 0xFFFF holds no number: its first byte says what.
constexpr std::uint8_t kStringResult = 0;
constexpr std::uint8_t kBooleanResult = 1;

// A worksheet named by the sheet index. The offset counts from the start of the stream and must
// point at the sheet's BOF record.
struct SheetEntry {
    std::string name;
    std::uint32_t offset = 0;
};

std::string booleanText(bool value) { return value ? "TRUE" : "FALSE"; }

// An RK value: a 30-bit integer or the high 30 bits of a double, perhaps divided by 100.
double rkNumber(std::uint32_t rk)
{
    double value = 0;
    // Bit 1 picks the integer form, bit 0 the division by 100. 0x0000C0E7 has both set: 0xC0E7 >>
    // 2 is 12345, so the cell holds 123.45.
    if (rk & 0x02) {
        // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE
        // gives -1.
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        // The two flag bits are cleared, or they would end up in the mantissa. 0x3FF00000 becomes
        // the bits of 1.0, and 0x3FF00001 those of 1.0 too, then divided to 0.01.
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

// Callers may use `substream` only when this returns true: it stays untouched for another record
// or one that is too short, but is already set when just the version is wrong.
bool isBiff8Bof(const BiffRecordView& record, std::uint16_t& substream)
{
    ByteReader reader(record.data);
    std::uint16_t version = 0;
    return record.id == kBof && reader.u16(version) && reader.u16(substream) && version == kBiff8Version;
}

// Holds the tables that the global part fills and the sheets look up. One object serves one read,
// as the tables are appended to and not cleared beforehand.
class WorkbookStreamReader {
public:
    WorkbookStreamReader(std::span<const std::uint8_t> stream, std::string& problem)
        : stream_(stream), problem_(problem)
    {
    }

    std::optional<Workbook> read()
    {
        if (!readGlobals())
            return std::nullopt;
        if (sheets_.empty()) {
            fail("the workbook holds no worksheet");
            return std::nullopt;
        }
        // Sheets are read in the order they lie in the stream, so that none is read inside
        // another one, and handed out in the order of the sheet index.
        std::vector<std::size_t> byOffset(sheets_.size());
        // Sorts indexes, not entries, so that sheets_ keeps the order of the sheet index: offsets
        // {900, 400} give the reading order {1, 0}.
        std::iota(byOffset.begin(), byOffset.end(), 0);
        std::stable_sort(byOffset.begin(), byOffset.end(),
                         [&](std::size_t a, std::size_t b) { return sheets_[a].offset < sheets_[b].offset; });
        std::vector<Sheet> read;
        read.reserve(sheets_.size());
        // One empty sheet per entry is made up front, so read[i] belongs to sheets_[i] whatever
        // order they are filled in.
        for (const SheetEntry& entry : sheets_)
            read.emplace_back(entry.name);
        std::size_t readUpTo = 0;
        for (const std::size_t index : byOffset) {
            // readUpTo is the end of the last worksheet read. If that was 900, a sheet at 700 is
            // refused; so is a second entry with the offset of a worksheet already read.
            if (sheets_[index].offset < readUpTo) {
                fail("sheet '" + sheets_[index].name + "' lies inside another sheet");
                return std::nullopt;
            }
            if (!readSheet(sheets_[index], read[index], readUpTo))
                return std::nullopt;
        }
        Workbook workbook;
        // std::move is only a cast here: the name is still in place when addSheet is called, and
        // the contents move in the assignment after it.
        for (Sheet& sheet : read)
            workbook.addSheet(sheet.name()) = std::move(sheet);
        return workbook;
    }

private:
    // Returns false so that a bool method can store the reason and give up in one statement.
    bool fail(std::string why)
    {
        problem_ = std::move(why);
        return false;
    }

    // Only the EOF record ends this part well. Running out of records before it is an error, even
    // if sheets and strings have been read by then.
    bool readGlobals()
    {
        BiffRecordReader records(stream_, 0);
        BiffRecordView record;
        std::uint16_t substream = 0;
        if (!records.next(record) || !isBiff8Bof(record, substream) || substream != kGlobalsSubstream)
            return fail("the file holds no Excel 97 workbook");
        while (records.next(record)) {
            switch (record.id) {
            case kEof:
                return true;
            case kFilePass:
                return fail("the workbook is protected by a password");
            case kBoundSheet:
                if (!readSheetEntry(record))
                    return false;
                break;
            case kSst: {
                // A long string table goes on in CONTINUE records. The pieces stay separate
                // because BIFF8 repeats a string's flag byte where its characters cross into the
                // next record, so the reader has to know the borders.
                std::vector<std::span<const std::uint8_t>> segments{record.data};
                records.takeContinues(segments);
                if (!readSharedStrings(std::move(segments)))
                    return false;
                break;
            }
            case kXf: {
                // The alignment byte follows font, number format and protection.
                const bool wrapped = record.data.size() > 6 && (record.data[6] & kWrappedAlignment);
                // Cells name a format by its position among the XF records, so each record adds an
                // entry, even one too short to hold the alignment byte. Skipping one would shift
                // the flags of all formats after it.
                wrappedFormats_.push_back(wrapped);
                break;
            }
            default:
                // CODEPAGE among others: BIFF8 stores every text as UTF-16 (one-byte
                // characters are the low bytes of their code), whatever the code page.
                break;
            }
        }
        return fail("the workbook's global part is damaged or ends without its end record");
    }

    bool readSheetEntry(const BiffRecordView& record)
    {
        ByteReader reader(record.data);
        SheetEntry entry;
        std::uint8_t visibility = 0;
        std::uint8_t type = 0;
        std::span<const std::uint8_t> nameBytes;
        if (!reader.u32(entry.offset) || !reader.u8(visibility) || !reader.u8(type)
            || !reader.bytes(reader.remaining(), nameBytes))
            return fail("the sheet index is damaged");
        // A sheet name has a one-byte character count in this record, where cell texts have two.
        // It is decoded before the type is looked at, so a damaged name refuses the workbook even
        // for a sheet that would be passed over.
        ContinuedReader name({nameBytes});
        std::u16string units;
        if (!name.unicodeString(1, false, units))
            return fail("the sheet index is damaged");
        if (type != kWorksheetSheetType)
            return true; // charts and macro sheets hold no cells to read
        entry.name = utf16ToUtf8(units);
        sheets_.push_back(std::move(entry));
        return true;
    }

    // The declared number of strings is an upper limit, not a promise. If 1000 are declared and
    // the data ends after 3, those 3 are kept without complaint, and only a cell that asks for
    // index 3 or more is refused.
    bool readSharedStrings(std::vector<std::span<const std::uint8_t>> segments)
    {
        ContinuedReader reader(std::move(segments));
        std::uint32_t uses = 0;
        std::uint32_t unique = 0;
        if (!reader.u32(uses) || !reader.u32(unique))
            return fail("the shared strings are damaged");
        std::u16string units;
        for (std::uint32_t i = 0; i < unique && !reader.atEnd(); ++i) {
            if (!reader.unicodeString(2, true, units))
                return fail("shared string " + std::to_string(i + 1) + " is damaged");
            strings_.push_back(utf16ToUtf8(units));
        }
        return true;
    }

    // Reads the six bytes that cell records for a single cell begin with and leaves the reader at
    // the record's own fields. On false the reason is already stored, so callers just pass it on.
    bool cellPosition(ByteReader& reader, CellPosition& position, CellStyle& style)
    {
        std::uint16_t row = 0;
        std::uint16_t column = 0;
        std::uint16_t format = 0;
        if (!reader.u16(row) || !reader.u16(column) || !reader.u16(format))
            return fail("a cell record is damaged");
        return placeCell(row, column, format, position, style);
    }

    bool placeCell(std::uint16_t row, std::uint16_t column, std::uint16_t format, CellPosition& position,
                   CellStyle& style)
    {
        // Columns count from 0, which makes IV column 255. Rows need no such check, as their 16
        // bits cover just the 65536 rows of a BIFF8 sheet.
        if (column >= Sheet::kMaxColumns)
            return fail("a cell lies beyond column IV");
        position = {row, column};
        // A format number beyond the XF records read is no error; the cell is simply not wrapped.
        style.wrapText = format < wrappedFormats_.size() && wrappedFormats_[format];
        return true;
    }

    // Reads one sheet's substream; `end` becomes the offset past its end record.
    bool readSheet(const SheetEntry& entry, Sheet& sheet, std::size_t& end)
    {
        const std::string where = "sheet '" + entry.name + "'";
        BiffRecordReader records(stream_, entry.offset);
        BiffRecordView record;
        std::uint16_t substream = 0;
        if (!records.next(record) || !isBiff8Bof(record, substream))
            return fail(where + " is not where the sheet index says");
        // The index called it a worksheet but its BOF says otherwise. It stays in the workbook as
        // an empty sheet, and `end` keeps its earlier value.
        if (substream != kWorksheetSubstream)
            return true;

        // Collected over the whole sheet and handed over at its EOF, because areas may be spread
        // over several records and overlaps between those must be found too.
        std::vector<CellRange> merges;
        // The cell of the last formula whose result is a text, kept until the STRING record with
        // that text arrives. Other records may lie between the two.
        std::optional<std::pair<CellPosition, CellStyle>> pendingString;
        int embedded = 0; // substreams of charts inside the sheet
        while (records.next(record)) {
            if (record.id == kBof) {
                ++embedded;
                continue;
            }
            if (record.id == kEof) {
                // An EOF closes the innermost open substream. With one chart open the count drops
                // to 0 and reading goes on; at 0 the EOF is the sheet's own.
                if (embedded-- > 0)
                    continue;
                if (!sheet.setMergedAreas(std::move(merges)))
                    return fail(where + " has merged areas that overlap");
                // An EOF record has no data, so the place where its data would start is the end of
                // the record.
                end = static_cast<std::size_t>(record.data.data() - stream_.data());
                return true;
            }
            if (embedded > 0)
                continue;
            // Must come before readCellRecord, which ignores STRING records. One without a waiting
            // formula falls through to there and is dropped.
            if (record.id == kString && pendingString) {
                std::vector<std::span<const std::uint8_t>> segments{record.data};
                records.takeContinues(segments);
                ContinuedReader reader(std::move(segments));
                std::u16string units;
                if (!reader.unicodeString(2, false, units))
                    return fail(where + " has a damaged formula text");
                if (!units.empty())
                    sheet.setCell(pendingString->first.row, pendingString->first.column,
                                  Cell::makeText(utf16ToUtf8(units), pendingString->second));
                pendingString.reset();
                continue;
            }
            // Puts the sheet's name in front of the reason. That relies on readCellRecord storing
            // one whenever it returns false.
            if (!readCellRecord(record, sheet, merges, pendingString))
                return fail(where + ": " + problem_);
        }
        return fail(where + " is damaged or ends without its end record");
    }

    // Adds what one record holds to the sheet or to `merges`. Only a formula touches
    // `pendingString`. Empty texts and error values return true without making a cell.
    bool readCellRecord(const BiffRecordView& record, Sheet& sheet, std::vector<CellRange>& merges,
                        std::optional<std::pair<CellPosition, CellStyle>>& pendingString)
    {
        ByteReader reader(record.data);
        CellPosition at;
        CellStyle style;
        switch (record.id) {
        case kLabelSst: {
            std::uint32_t index = 0;
            if (!cellPosition(reader, at, style))
                return false;
            if (!reader.u32(index))
                return fail("a text cell is damaged");
            // Also catches cells that point past a string table that ended early.
            if (index >= strings_.size())
                return fail("a text cell refers to a shared string that is not there");
            if (!strings_[index].empty())
                sheet.setCell(at.row, at.column, Cell::makeText(strings_[index], style));
            return true;
        }
        case kLabel:
        case kRString: {
            std::span<const std::uint8_t> rest;
            if (!cellPosition(reader, at, style))
                return false;
            // Taking all that remains cannot fail. Formatting runs after the text of an RSTRING
            // are part of it but are never looked at.
            reader.bytes(reader.remaining(), rest);
            ContinuedReader text({rest});
            std::u16string units;
            if (!text.unicodeString(2, false, units))
                return fail("a text cell is damaged");
            if (!units.empty())
                sheet.setCell(at.row, at.column, Cell::makeText(utf16ToUtf8(units), style));
            return true;
        }
        case kNumber: {
            double value = 0;
            if (!cellPosition(reader, at, style))
                return false;
            if (!reader.f64(value))
                return fail("a number cell is damaged");
            sheet.setCell(at.row, at.column, Cell::makeNumber(value, style));
            return true;
        }
        case kRk: {
            std::uint32_t rk = 0;
            if (!cellPosition(reader, at, style))
                return false;
            if (!reader.u32(rk))
                return fail("a number cell is damaged");
            sheet.setCell(at.row, at.column, Cell::makeNumber(rkNumber(rk), style));
            return true;
        }
        case kMulRk:
            return readMulRk(record, sheet);
        case kBoolErr: {
            std::uint8_t value = 0;
            std::uint8_t isError = 0;
            if (!cellPosition(reader, at, style))
                return false;
            if (!reader.u8(value) || !reader.u8(isError))
                return fail("a boolean cell is damaged");
            // With the error flag set, `value` is an error code and not a boolean, so no cell is
            // made.
            if (!isError)
                sheet.setCell(at.row, at.column, Cell::makeText(booleanText(value != 0), style));
            return true;
        }
        case kFormula:
            return readFormula(reader, sheet, pendingString);
        case kMergedCells:
            return readMergedCells(reader, merges);
        case kColInfo:
            return readColumnInfo(reader, sheet);
        default:
            return true; // blanks, formats, windows, drawings: nothing to keep
        }
    }

    bool readMulRk(const BiffRecordView& record, Sheet& sheet)
    {
        // Row, first column, then format and RK value for each cell, then the last column.
        constexpr std::size_t kEntrySize = 6;
        // Six bytes frame the entries: 4 before and 2 after. Three cells make 24 bytes, and (24 -
        // 6) / 6 gives 3 again. As the size is proved here, the reads below cannot fail and their
        // results are not checked.
        if (record.data.size() < 4 + kEntrySize + 2 || (record.data.size() - 6) % kEntrySize != 0)
            return fail("a number cell is damaged");
        ByteReader reader(record.data);
        std::uint16_t row = 0;
        std::uint16_t firstColumn = 0;
        reader.u16(row);
        reader.u16(firstColumn);
        const std::size_t count = (record.data.size() - 6) / kEntrySize;
        // Checked for the whole run before a cell is set, so placeCell cannot fail in the loop.
        // First column 254 with 3 cells would reach column 256 and is refused.
        if (firstColumn + count > Sheet::kMaxColumns)
            return fail("a cell lies beyond column IV");
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t format = 0;
            std::uint32_t rk = 0;
            reader.u16(format);
            reader.u32(rk);
            CellPosition at;
            CellStyle style;
            placeCell(row, static_cast<std::uint16_t>(firstColumn + i), format, at, style);
            sheet.setCell(at.row, at.column, Cell::makeNumber(rkNumber(rk), style));
        }
        return true;
    }

    bool readFormula(ByteReader& reader, Sheet& sheet, std::optional<std::pair<CellPosition, CellStyle>>& pendingString)
    {
        CellPosition at;
        CellStyle style;
        std::span<const std::uint8_t> result;
        if (!cellPosition(reader, at, style))
            return false;
        if (!reader.bytes(8, result))
            return fail("a formula cell is damaged");
        // A formula ends the wait of the one before it. Otherwise a late STRING record could put
        // its text into the wrong cell.
        pendingString.reset();
        // These are the top 16 bits of the double. All ones there would be a NaN, so the mark
        // cannot be mistaken for an ordinary number.
        if (result[6] != 0xFF || result[7] != 0xFF) {
            double value = 0;
            ByteReader number(result);
            number.f64(value);
            sheet.setCell(at.row, at.column, Cell::makeNumber(value, style));
            return true;
        }
        switch (result[0]) {
        case kStringResult:
            pendingString.emplace(at, style); // the text follows in a STRING record
            break;
        case kBooleanResult:
            // Byte 0 is the kind of result; the boolean itself is in byte 2.
            sheet.setCell(at.row, at.column, Cell::makeText(booleanText(result[2] != 0), style));
            break;
        default:
            break; // an error value or an empty text: no cell
        }
        return true;
    }

    bool readMergedCells(ByteReader& reader, std::vector<CellRange>& merges)
    {
        std::uint16_t count = 0;
        // Each area takes 8 bytes. With 20 bytes left, 20 / 8 is 2, so a count of 3 is refused;
        // once this holds, the reads in the loop cannot fail.
        if (!reader.u16(count) || reader.remaining() / 8 < count)
            return fail("a merged area is damaged");
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint16_t firstRow = 0;
            std::uint16_t lastRow = 0;
            std::uint16_t firstColumn = 0;
            std::uint16_t lastColumn = 0;
            reader.u16(firstRow);
            reader.u16(lastRow);
            reader.u16(firstColumn);
            reader.u16(lastColumn);
            const CellRange range{firstRow, lastRow, firstColumn, lastColumn};
            if (!range.isWellFormed() || lastColumn >= Sheet::kMaxColumns)
                return fail("a merged area is damaged");
            merges.push_back(range);
        }
        return true;
    }

    bool readColumnInfo(ByteReader& reader, Sheet& sheet)
    {
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        std::uint16_t width = 0;
        if (!reader.u16(first) || !reader.u16(last) || !reader.u16(width))
            return fail("a column width is damaged");
        // Some writers let the last range run to column 257; columns past IV do not exist.
        const std::uint32_t lastColumn = std::min<std::uint32_t>(last, Sheet::kMaxColumns - 1);
        // The width is stored in 1/256 of a digit: 2560 means 10 digits. Larger widths than a
        // Sheet allows are cut down, not refused.
        const double digits = std::min(width / 256.0, Sheet::kMaxColumnWidth);
        // A range that starts after its end, or past the last column, sets nothing and is no
        // error.
        for (std::uint32_t column = first; column <= lastColumn; ++column)
            sheet.setColumnWidth(column, digits);
        return true;
    }

    // Only a view: the caller's bytes must outlive this object.
    std::span<const std::uint8_t> stream_;
    // The caller's string, written only when something fails.
    std::string& problem_;
    std::vector<SheetEntry> sheets_;
    std::vector<std::string> strings_;
    // Indexed by the format number in a cell record.
    std::vector<bool> wrappedFormats_;
};

} // namespace

std::optional<Workbook> readWorkbookStream(std::span<const std::uint8_t> stream, std::string& problem)
{
    return WorkbookStreamReader(stream, problem).read();
}

std::optional<Workbook> readWorkbookFile(std::span<const std::uint8_t> file, std::string& problem)
{
    const auto stream = readCompoundStream(file, u"Workbook", problem);
    if (!stream)
        return std::nullopt;
    return readWorkbookStream(*stream, problem);
}

std::optional<Workbook> readWorkbookFile(std::vector<std::uint8_t>&& file, std::string& problem)
{
    const auto stream = readCompoundStream(file, u"Workbook", problem);
    // Swapping with an empty vector frees the memory at once, where clear() would keep the
    // capacity. It also empties `file` when no stream was found. `stream` must own its bytes,
    // since it is read after this.
    std::vector<std::uint8_t>().swap(file);
    if (!stream)
        return std::nullopt;
    return readWorkbookStream(*stream, problem);
}

} // namespace platform::xls
