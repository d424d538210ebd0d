#include "platform/workbook/BiffWorkbookStream.h"

#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/SharedStringTable.h"
#include "platform/workbook/Utf8Text.h"

#include <cmath>

namespace platform::xls {

namespace {

constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;
constexpr std::uint16_t kUtf16CodePage = 1200;

// Cell formats: 15 style formats (0 is "Normal"), then the cell formats of CellStyle.
constexpr std::uint16_t kStyleXfCount = 15;
constexpr std::uint16_t kPlainCellXf = 15;
constexpr std::uint16_t kWrappedCellXf = 16;

constexpr std::uint16_t kMaxMergesPerRecord = 1026;

ByteBuffer bof(std::uint16_t substream)
{
    ByteBuffer data;
    data.u16(kBiff8Version);
    data.u16(substream);
    data.u16(0x0DBB); // build
    data.u16(0x07CC); // year
    data.u32(0);      // file history
    data.u32(0x0006); // lowest version that can read the file
    return data;
}

ByteBuffer u16Record(std::uint16_t value)
{
    ByteBuffer data;
    data.u16(value);
    return data;
}

ByteBuffer window1()
{
    ByteBuffer data;
    data.u16(0);      // left
    data.u16(0);      // top
    data.u16(0x3A5C); // width, in twips
    data.u16(0x23BE); // height
    data.u16(0x0038); // scroll bars and sheet tabs shown
    data.u16(0);      // active sheet
    data.u16(0);      // first visible tab
    data.u16(1);      // selected sheets
    data.u16(0x0258); // tab bar width ratio
    return data;
}

ByteBuffer font()
{
    ByteBuffer data;
    data.u16(200);    // 10 points, in twentieths
    data.u16(0);      // no italic, strike-out ...
    data.u16(0x7FFF); // automatic colour
    data.u16(400);    // normal weight
    data.u16(0);      // no super/subscript
    data.u8(0);       // no underline
    data.u8(0);       // family
    data.u8(0);       // character set
    data.u8(0);
    const std::u16string name = u"Arial";
    data.u8(static_cast<std::uint8_t>(name.size()));
    data.u8(0); // compressed characters
    data.chars(name, true);
    return data;
}

ByteBuffer xf(bool styleXf, std::uint8_t alignment, std::uint8_t usedAttributes)
{
    ByteBuffer data;
    data.u16(0); // font
    data.u16(0); // number format "General"
    // Locked; a style format has no parent (0xFFF), a cell format has style format 0.
    data.u16(styleXf ? 0xFFF5 : 0x0001);
    data.u8(alignment);
    data.u8(0); // no rotation
    data.u8(0); // no indent
    data.u8(usedAttributes);
    data.u32(0); // no borders
    data.u32(0);
    data.u16(0x20C0); // pattern colours: system foreground and background
    return data;
}

void appendGlobalsFormats(ByteBuffer& stream)
{
    // Four fonts: index 4 does not exist in the file format, so 0 to 3 come first.
    for (int i = 0; i < 4; ++i)
        appendRecord(stream, kFont, font());
    constexpr std::uint8_t kBottomAligned = 0x20;
    constexpr std::uint8_t kWrapped = 0x08;
    appendRecord(stream, kXf, xf(true, kBottomAligned, 0x00));
    for (int i = 1; i < kStyleXfCount; ++i)
        appendRecord(stream, kXf, xf(true, kBottomAligned, 0xF4));
    appendRecord(stream, kXf, xf(false, kBottomAligned, 0x00));
    // The alignment bit marks the alignment as this format's own, not the style's.
    appendRecord(stream, kXf, xf(false, kBottomAligned | kWrapped, 0x10));

    ByteBuffer style;
    style.u16(0x8000); // built-in style on format 0
    style.u8(0);       // "Normal"
    style.u8(0xFF);
    appendRecord(stream, kStyle, style);
}

std::uint16_t formatFor(const CellStyle& style) { return style.wrapText ? kWrappedCellXf : kPlainCellXf; }

// Appends a BOUNDSHEET record and returns the stream offset of its sheet-position field.
std::size_t appendBoundSheet(ByteBuffer& stream, const std::string& name)
{
    const std::u16string units = utf8ToUtf16(name).value_or(u"");
    const bool compressed = fitsInOneByte(units);
    ByteBuffer data;
    data.u32(0); // patched once the sheet's place is known
    data.u8(0);  // visible
    data.u8(0);  // worksheet
    data.u8(static_cast<std::uint8_t>(units.size()));
    data.u8(compressed ? 0x00 : 0x01);
    data.chars(units, compressed);
    const std::size_t fieldOffset = stream.size() + 4;
    appendRecord(stream, kBoundSheet, data);
    return fieldOffset;
}

ByteBuffer dimensions(const Sheet& sheet)
{
    std::uint32_t firstRow = 0;
    std::uint32_t lastRowPlusOne = 0;
    std::uint32_t firstColumn = 0;
    std::uint32_t lastColumnPlusOne = 0;
    if (!sheet.cells().empty()) {
        firstRow = sheet.cells().begin()->first.row;
        lastRowPlusOne = sheet.rowCount();
        firstColumn = Sheet::kMaxColumns;
        for (const auto& [position, cell] : sheet.cells())
            firstColumn = std::min(firstColumn, position.column);
        lastColumnPlusOne = sheet.columnCount();
    }
    ByteBuffer data;
    data.u32(firstRow);
    data.u32(lastRowPlusOne);
    data.u16(static_cast<std::uint16_t>(firstColumn));
    data.u16(static_cast<std::uint16_t>(lastColumnPlusOne));
    data.u16(0);
    return data;
}

ByteBuffer window2(bool firstSheet)
{
    // Grid, headers, zeros, default grid colour and outline symbols shown; the first
    // sheet is the selected and shown one.
    ByteBuffer data;
    data.u16(firstSheet ? 0x06B6 : 0x00B6);
    data.u16(0);    // top row
    data.u16(0);    // left column
    data.u32(0x40); // grid colour: system window text
    data.u16(0);
    data.u16(0);
    data.u32(0);
    return data;
}

void appendSheet(ByteBuffer& stream, const Sheet& sheet, const std::vector<std::uint32_t>& stringIndexes,
                 bool firstSheet)
{
    appendRecord(stream, kBof, bof(kWorksheetSubstream));

    for (const auto& [column, width] : sheet.columnWidths()) {
        ByteBuffer data;
        data.u16(static_cast<std::uint16_t>(column));
        data.u16(static_cast<std::uint16_t>(column));
        data.u16(static_cast<std::uint16_t>(std::lround(width * 256.0))); // 1/256 digit widths
        data.u16(kPlainCellXf);
        data.u16(0); // shown, no outline
        data.u16(0);
        appendRecord(stream, kColInfo, data);
    }

    appendRecord(stream, kDimensions, dimensions(sheet));

    std::size_t nextString = 0;
    for (const auto& [position, cell] : sheet.cells()) {
        ByteBuffer data;
        data.u16(static_cast<std::uint16_t>(position.row));
        data.u16(static_cast<std::uint16_t>(position.column));
        data.u16(formatFor(cell.style));
        if (cell.kind == Cell::Kind::Number) {
            data.f64(cell.number);
            appendRecord(stream, kNumber, data);
        } else if (cell.text.empty()) {
            appendRecord(stream, kBlank, data);
        } else {
            data.u32(stringIndexes[nextString++]);
            appendRecord(stream, kLabelSst, data);
        }
    }

    appendRecord(stream, kWindow2, window2(firstSheet));

    const auto& merges = sheet.mergedRanges();
    for (std::size_t start = 0; start < merges.size(); start += kMaxMergesPerRecord) {
        const std::size_t count = std::min<std::size_t>(kMaxMergesPerRecord, merges.size() - start);
        ByteBuffer data;
        data.u16(static_cast<std::uint16_t>(count));
        for (std::size_t i = start; i < start + count; ++i) {
            data.u16(static_cast<std::uint16_t>(merges[i].firstRow));
            data.u16(static_cast<std::uint16_t>(merges[i].lastRow));
            data.u16(static_cast<std::uint16_t>(merges[i].firstColumn));
            data.u16(static_cast<std::uint16_t>(merges[i].lastColumn));
        }
        appendRecord(stream, kMergedCells, data);
    }

    appendRecord(stream, kEof, {});
}

} // namespace

std::vector<std::uint8_t> buildWorkbookStream(const Workbook& workbook)
{
    // Shared strings first, so that each sheet's text cells know their indexes.
    SharedStringTable strings;
    std::vector<std::vector<std::uint32_t>> stringIndexes;
    for (const Sheet& sheet : workbook.sheets()) {
        auto& indexes = stringIndexes.emplace_back();
        for (const auto& [position, cell] : sheet.cells()) {
            if (cell.kind == Cell::Kind::Text && !cell.text.empty())
                indexes.push_back(strings.add(utf8ToUtf16(cell.text).value_or(u"")));
        }
    }

    ByteBuffer stream;
    appendRecord(stream, kBof, bof(kGlobalsSubstream));
    appendRecord(stream, kCodepage, u16Record(kUtf16CodePage));
    appendRecord(stream, kWindow1, window1());
    appendRecord(stream, kDateMode, u16Record(0));  // dates count from 1900
    appendRecord(stream, kPrecision, u16Record(1)); // full precision
    appendGlobalsFormats(stream);

    std::vector<std::size_t> sheetOffsetFields;
    for (const Sheet& sheet : workbook.sheets())
        sheetOffsetFields.push_back(appendBoundSheet(stream, sheet.name()));

    strings.writeTo(stream);
    appendRecord(stream, kEof, {});

    const auto& sheets = workbook.sheets();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        stream.patchU32(sheetOffsetFields[i], static_cast<std::uint32_t>(stream.size()));
        appendSheet(stream, sheets[i], stringIndexes[i], i == 0);
    }

    // Zeros after the last EOF carry no records; readers stop at that EOF.
    if (stream.size() < kMinimumStreamSize)
        stream.zeros(kMinimumStreamSize - stream.size());
    return stream.release();
}

} // namespace platform::xls
