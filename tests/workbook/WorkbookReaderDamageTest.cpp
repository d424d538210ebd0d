// Damaged and foreign files: every way a compound document or a BIFF stream can point
// outside itself is refused as "not a workbook" with a reason, and never read out of
// bounds. Each case damages one field of a file our writer made.
#include "WorkbookTestSupport.h"

#include "platform/workbook/BiffRecord.h"
#include "platform/workbook/BiffWorkbookReader.h"
#include "platform/workbook/BiffWorkbookStream.h"
#include "platform/workbook/CompoundFile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace workbooktest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low byte first, as both file formats do: 0x0500 becomes 00 05. at() throws for an
// offset outside the data, so a miscalculated position ends the test instead of writing into
// foreign memory.
void putU16(Bytes& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

// The low half comes first as well, so 0x00FFFFFF becomes FF FF FF 00.
void putU32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    putU16(bytes, offset, static_cast<std::uint16_t>(value));
    putU16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Holds what the damage cases look for: shared strings, a number cell, two merged areas and two
// sheets. The areas have an empty row between them, because touching ones would join and leave no
// second area to damage. Removing any of this makes recordOffset() or the offsets built on it miss
// their target.
Workbook sample()
{
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Values");
    sheet.setText(0, 0, "FunCode");
    sheet.setNumber(1, 1, 1.5);
    sheet.setText(2, 0, "F0-00");
    sheet.mergeCells({4, 5, 0, 1});
    sheet.mergeCells({7, 8, 0, 1});
    workbook.addSheet("Second").setText(0, 0, "second");
    return workbook;
}

Bytes sampleStream() { return xls::buildWorkbookStream(sample()); }

// The stream is stored under the name the reader looks for, and the container around it is intact.
Bytes fileOf(const Bytes& stream) { return xls::buildCompoundFile(u"Workbook", stream).value(); }

// Offset in the stream of the n-th record with this id (its header).
std::size_t recordOffset(const Bytes& stream, std::uint16_t id, int nth = 0)
{
    // nth counts from 0 and goes down only for records with the wanted id, because && skips the
    // right side otherwise. For kEof, 2 means the third end record: the first closes the global
    // part, the second closes the first sheet, the third closes the second sheet.
    for (const Record& record : walkRecords(stream)) {
        if (record.id == id && nth-- == 0)
            return record.offset;
    }
    // ASSERT macros cannot be used in a function that returns a value, so this marks the test as
    // failed and goes on with offset 0.
    ADD_FAILURE() << "no record " << id;
    return 0;
}

// Layout of a file our writer made from a stream of `streamSectors` sectors: the
// stream, one FAT sector, the directory.
std::size_t fatOffset(const Bytes& stream) { return 512 * (1 + (stream.size() + 511) / 512); }
// For a stream of 5000 bytes, rounding up gives 10 sectors. With the header in front, the FAT
// starts at 512 * 11 = 5632 and the directory at 6144. This holds while one FAT sector with its
// 128 entries is enough, so a much larger sample would need another formula.
std::size_t directoryOffset(const Bytes& stream) { return fatOffset(stream) + 512; }

// The file is built only when the case runs, so each case starts from undamaged bytes.
struct DamageCase {
    const char* what;
    std::function<Bytes()> make;
};

std::vector<DamageCase> compoundDamage()
{
    // These cases damage the container around the stream. Offsets 44, 48 and 76 in the header hold
    // the number of FAT sectors, the first sector of the directory and the location of the first
    // FAT sector.
    return {
        {"not a compound document", [] { return Bytes(4096, 0x41); }},
        {"only the header",
         [] {
             Bytes file = fileOf(sampleStream());
             // The header still points to a FAT and a directory that are no longer there.
             file.resize(512);
             return file;
         }},
        {"the directory's sector lies past the end",
         [] {
             Bytes file = fileOf(sampleStream());
             putU32(file, 48, 0x00FFFFFF);
             return file;
         }},
        {"the sector table claims more sectors than the file has",
         [] {
             Bytes file = fileOf(sampleStream());
             putU32(file, 44, 0x7FFFFFFF);
             return file;
         }},
        {"a sector table lies past the end",
         [] {
             Bytes file = fileOf(sampleStream());
             putU32(file, 76, 0x00100000);
             return file;
         }},
        {"the stream's sector chain loops",
         [] {
             // The FAT has four bytes for each sector, holding the number of the sector that comes
             // next. Entry 1 is therefore at offset 4, and pointing it back to sector 0 makes a
             // reader that just follows the chain run forever.
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             putU32(file, fatOffset(stream) + 4, 0); // sector 1 goes on to sector 0
             return file;
         }},
        {"the stream's next sector lies past the end",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             putU32(file, fatOffset(stream), 0x00100000);
             return file;
         }},
        {"the stream's chain ends before its size",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             // 0xFFFFFFFE marks the end of a chain. The stream now stops after its first sector,
             // 512 bytes in, while the directory still gives its full size.
             putU32(file, fatOffset(stream), 0xFFFFFFFE);
             return file;
         }},
        {"the stream claims to be larger than the file",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             // Directory entries are 128 bytes long. Entry 0 is the root and entry 1 the stream,
             // whose size is at offset 120 of the entry.
             putU32(file, directoryOffset(stream) + 128 + 120, 0x7FFFFFF0);
             return file;
         }},
        {"the directory tree loops",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             putU32(file, directoryOffset(stream) + 76, 2);           // the root's child: a free entry
             putU32(file, directoryOffset(stream) + 2 * 128 + 68, 2); // whose left sibling is itself
             return file;
         }},
        {"the directory names a child past its end",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             // At 128 bytes an entry, number 4000 would start 512000 bytes into the directory.
             putU32(file, directoryOffset(stream) + 76, 4000);
             return file;
         }},
        {"no stream named Workbook (an Excel 5 file has Book)",
         [] {
             const Bytes stream = sampleStream();
             Bytes file = fileOf(stream);
             // The name is at the start of entry 1, in UTF-16.
             const std::size_t name = directoryOffset(stream) + 128;
             const char16_t book[] = u"Book";
             // Five units, because the closing zero is copied too. The last letters of the old
             // name stay behind it but lie outside the new length.
             for (std::size_t i = 0; i < 5; ++i)
                 putU16(file, name + 2 * i, book[i]);
             // The length at offset 64 is in bytes and includes the closing zero: 5 * 2 = 10.
             putU16(file, name + 64, 10);
             return file;
         }},
    };
}

// Damages the stream, then stores it as our writer does.
DamageCase streamCase(const char* what, std::function<void(Bytes&)> damage)
{
    // The damage function is captured by copy, because the returned case is run long after this
    // call has ended. Since the damage is done before the container is built, the container's own
    // tables stay consistent and only the checks on the records can refuse the file.
    return {what, [damage] {
                Bytes stream = sampleStream();
                damage(stream);
                return fileOf(stream);
            }};
}

std::vector<DamageCase> streamDamage()
{
    // A record starts with its id and its length, two bytes each, so + 2 reaches the length and +
    // 4 the first byte of the data. Changing a length also moves the place where the next record
    // is looked for. The shared strings begin with two counts of four bytes, which is why the
    // first string is at + 4 + 8.
    return {
        streamCase("an Excel 5 stream", [](Bytes& s) { putU16(s, 4, 0x0500); }),
        streamCase("no BOF first", [](Bytes& s) { putU16(s, 0, xls::kEof); }),
        streamCase("a password-protected workbook",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kCodepage), xls::kFilePass); }),
        streamCase("the first shared string claims 65535 characters",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kSst) + 4 + 8, 0xFFFF); }),
        streamCase("the shared strings' counts are cut off",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kSst) + 2, 4); }),
        streamCase("a text cell names a shared string past the table",
                   [](Bytes& s) { putU32(s, recordOffset(s, xls::kLabelSst) + 4 + 6, 1000); }),
        streamCase("the sheet index points past the stream",
                   [](Bytes& s) { putU32(s, recordOffset(s, xls::kBoundSheet) + 4, 0x7FFFFFFF); }),
        streamCase("the sheet index points into the middle of a record",
                   [](Bytes& s) { putU32(s, recordOffset(s, xls::kBoundSheet) + 4, 7); }),
        streamCase("two sheets at the same place",
                   [](Bytes& s) {
                       // The second index entry gets the first sheet's position. That position is
                       // valid in itself, so the reader has to compare the entries with each
                       // other.
                       const std::uint32_t first = readU32(s, recordOffset(s, xls::kBoundSheet) + 4);
                       putU32(s, recordOffset(s, xls::kBoundSheet, 1) + 4, first);
                   }),
        streamCase("a sheet name longer than its record",
                   [](Bytes& s) { s.at(recordOffset(s, xls::kBoundSheet) + 4 + 6) = 200; }),
        streamCase("a record runs past the stream",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kDimensions) + 2, 0xFFF0); }),
        streamCase("a cell beyond column IV", [](Bytes& s) { putU16(s, recordOffset(s, xls::kNumber) + 4 + 2, 300); }),
        streamCase("a number cell cut short", [](Bytes& s) { putU16(s, recordOffset(s, xls::kNumber) + 2, 9); }),
        streamCase("merged areas that overlap",
                   [](Bytes& s) {
                       // Skips the record header, the count of areas and the first area of eight
                       // bytes. The first row of the second area changes from 7 to 5 and so
                       // reaches into the first area.
                       const std::size_t second = recordOffset(s, xls::kMergedCells) + 4 + 2 + 8;
                       putU16(s, second, 5); // rows 6-9 against rows 5-6
                   }),
        streamCase("a merged area the wrong way round",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kMergedCells) + 4 + 2, 9); }),
        streamCase("a merged area count past its record",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kMergedCells) + 4, 500); }),
        streamCase("the global part has no end record",
                   [](Bytes& s) {
                       // Only the ids change and the lengths stay, so the stream can still be
                       // walked from record to record but has no end mark anywhere.
                       for (const Record& r : walkRecords(s))
                           if (r.id == xls::kEof || r.id == xls::kBof)
                               putU16(s, r.offset, xls::kWindow1);
                       // The loop also replaced the very first record. It is restored, because
                       // otherwise the file would be refused for its missing start and not for the
                       // missing end.
                       putU16(s, 0, xls::kBof);
                   }),
        streamCase("a sheet without its end record",
                   [](Bytes& s) { putU16(s, recordOffset(s, xls::kEof, 2), 0x0001); }),
    };
}

} // namespace

TEST(WorkbookReaderDamage, DamagedFilesAreRefusedWithAReason)
{
    for (const auto& cases : {compoundDamage(), streamDamage()}) {
        for (const DamageCase& c : cases) {
            SCOPED_TRACE(c.what);
            const Bytes file = c.make();
            // Declared anew for each case, so a reason left over from the case before cannot
            // satisfy the check.
            std::string problem;
            const auto read = xls::readWorkbookFile(file, problem);
            EXPECT_FALSE(read.has_value());
            EXPECT_FALSE(problem.empty());
        }
    }
}

// The counterpart to the damage cases: it shows that the sample is accepted as built, so their
// refusals come from the damage and not from the sample itself.
TEST(WorkbookReaderDamage, TheUndamagedSampleReads)
{
    std::string problem;
    const auto read = xls::readWorkbookFile(fileOf(sampleStream()), problem);
    ASSERT_TRUE(read.has_value()) << problem;
    ASSERT_EQ(read->sheets().size(), 2u);
    EXPECT_EQ(read->sheets()[0].cellText(1, 1), "1.5");
    EXPECT_EQ(read->sheets()[0].mergedRanges().size(), 2u);
    EXPECT_EQ(read->sheets()[1].cellText(0, 0), "second");
}
