// The compound-file container: read back by an independent walk over header, DIFAT, FAT
// and directory, for stream sizes at the points where the FAT and the DIFAT grow; and a
// workbook past the header's 109 FAT sectors read back.
#include "WorkbookTestSupport.h"

#include "platform/workbook/CompoundFile.h"

#include <gtest/gtest.h>

#include <set>

using namespace platform;
using namespace workbooktest;

namespace {

// FAT entries at or above 0xFFFFFFFC are marks and not sector numbers, so a walk must compare with
// them before using an entry as an index.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFree = 0xFFFFFFFF;

struct Extracted {
    std::string streamName;
    std::vector<std::uint8_t> stream;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
};

// The header fills the first 512 bytes of the file and has no sector number, so sector 0 starts at
// byte 512 and sector 2 at 1536.
std::size_t sectorOffset(std::uint32_t sector) { return 512 * (static_cast<std::size_t>(sector) + 1); }

// Reads a version-3 compound file as a reader of the format would, checking the
// bookkeeping on the way: every sector has one role, chains end, sizes agree.
Extracted extract(const std::vector<std::uint8_t>& file)
{
    Extracted out;
    EXPECT_EQ(file.size() % 512, 0u);
    EXPECT_EQ(readU32(file, 0), 0xE011CFD0u);
    EXPECT_EQ(readU16(file, 26), 3u);
    EXPECT_EQ(readU16(file, 30), 9u);
    out.fatSectors = readU32(file, 44);
    out.difatSectors = readU32(file, 72);
    // The header block is left out, so valid sector numbers run from 0 to sectorCount - 1.
    const std::size_t sectorCount = file.size() / 512 - 1;

    std::vector<std::uint32_t> fatSectorList;
    // The header has room for 109 FAT sector numbers, from byte 76 to its end: 76 + 4 * 109 = 512.
    // Any further ones come from the DIFAT chain below.
    for (std::size_t i = 0; i < 109 && fatSectorList.size() < out.fatSectors; ++i)
        fatSectorList.push_back(readU32(file, 76 + 4 * i));
    std::vector<std::uint32_t> difatList;
    std::uint32_t difat = readU32(file, 68);
    // The <= lets in one sector more than the header states, so a chain that is too long or loops
    // still stops here and then fails the count check below.
    while (difat != kEndOfChain && difatList.size() <= out.difatSectors) {
        difatList.push_back(difat);
        // A DIFAT sector holds 127 FAT sector numbers, and its last four bytes name the next DIFAT
        // sector. With 245 FAT sectors, 109 come from the header, 127 from the first DIFAT sector
        // and 9 from the second.
        for (std::size_t k = 0; k < 127 && fatSectorList.size() < out.fatSectors; ++k)
            fatSectorList.push_back(readU32(file, sectorOffset(difat) + 4 * k));
        difat = readU32(file, sectorOffset(difat) + 4 * 127);
    }
    EXPECT_EQ(difatList.size(), out.difatSectors);
    EXPECT_EQ(fatSectorList.size(), out.fatSectors);

    std::vector<std::uint32_t> fat;
    for (const std::uint32_t sector : fatSectorList) {
        for (std::size_t k = 0; k < 128; ++k)
            fat.push_back(readU32(file, sectorOffset(sector) + 4 * k));
    }
    // The FAT grows by whole sectors of 128 entries, so it may describe more sectors than the file
    // has. The surplus entries must be free.
    EXPECT_GE(fat.size(), sectorCount);
    for (const std::uint32_t sector : fatSectorList)
        EXPECT_EQ(fat.at(sector), kFatSector);
    for (const std::uint32_t sector : difatList)
        EXPECT_EQ(fat.at(sector), kDifatSector);
    for (std::size_t s = sectorCount; s < fat.size(); ++s)
        EXPECT_EQ(fat[s], kFree) << "entry past the end of the file";

    std::set<std::uint32_t> used;
    // Follows one chain through the FAT. The set of used sectors is shared by all calls, so a
    // sector that belongs to both the directory and the stream fails as well as one repeated
    // within a chain. The length check ends a chain that loops, since the expectations alone do
    // not stop it.
    auto chain = [&](std::uint32_t start) {
        std::vector<std::uint32_t> sectors;
        for (std::uint32_t s = start; s != kEndOfChain; s = fat.at(s)) {
            EXPECT_LT(s, sectorCount);
            EXPECT_TRUE(used.insert(s).second) << "sector " << s << " used twice";
            sectors.push_back(s);
            if (sectors.size() > sectorCount)
                break;
        }
        return sectors;
    };

    const auto directory = chain(readU32(file, 48));
    EXPECT_EQ(directory.size(), 1u);
    const std::size_t root = sectorOffset(directory.at(0));
    EXPECT_EQ(file.at(root + 66), 5) << "root storage";
    const std::uint32_t child = readU32(file, root + 76);
    // Directory entries are 128 bytes long and the child is an index into them. Counting on from
    // the root is valid because the directory was checked to be one sector.
    const std::size_t entry = root + 128 * child;
    const std::uint16_t nameBytes = readU16(file, entry + 64);
    // The name length is in bytes and includes the closing null character, which the bound leaves
    // out: "Workbook" has 18 bytes, of which 16 are read. The cast suits ASCII names only.
    for (std::size_t i = 0; i + 2 < nameBytes; i += 2)
        out.streamName += static_cast<char>(readU16(file, entry + i));
    EXPECT_EQ(file.at(entry + 66), 2) << "stream object";
    const std::uint32_t size = readU32(file, entry + 120);
    for (const std::uint32_t sector : chain(readU32(file, entry + 116))) {
        const std::size_t from = sectorOffset(sector);
        out.stream.insert(out.stream.end(), file.begin() + static_cast<long>(from),
                          file.begin() + static_cast<long>(from + 512));
    }
    EXPECT_GE(out.stream.size(), size);
    // A chain yields whole sectors, so the padding is cut off here: 4097 bytes occupy 9 sectors,
    // or 4608 bytes.
    out.stream.resize(size);
    EXPECT_EQ(used.size() + fatSectorList.size() + difatList.size(), sectorCount)
        << "every sector has exactly one role";
    return out;
}

} // namespace

TEST(CompoundFile, StreamsReadBackAtEverySizeWhereTheTablesGrow)
{
    // The limits count every sector the FAT must describe, itself included. One FAT sector has 128
    // entries: 126 for the stream, one for the directory and one for the FAT. For 109 FAT sectors,
    // 13842 + 1 + 109 = 13952 = 109 * 128, so one more stream sector needs a 110th.
    const struct {
        const char* what;
        std::size_t size;
        std::size_t fatSectors;
        std::size_t difatSectors;
    } cases[] = {
        {"the smallest stream outside a mini stream", 4096, 1, 0},
        {"a partial last sector", 4097, 1, 0},
        {"the most one FAT sector covers", 126 * 512, 1, 0},
        {"one byte more needs a second FAT sector", 126 * 512 + 1, 2, 0},
        {"the most the header's 109 FAT sectors cover", 13842 * 512, 109, 0},
        {"one byte more needs a DIFAT sector", 13842 * 512 + 1, 110, 1},
        {"past one DIFAT sector", 31000 * 512, 245, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> stream(c.size);
        // The pattern moves on by 60 modulo 251 from one sector to the next, so neighbouring
        // sectors that change places make the comparison fail.
        for (std::size_t i = 0; i < stream.size(); ++i)
            stream[i] = static_cast<std::uint8_t>((i * 31 + i / 512) % 251);
        const auto file = xls::buildCompoundFile(u"Workbook", stream);
        ASSERT_TRUE(file.has_value());
        const Extracted read = extract(*file);
        EXPECT_EQ(read.streamName, "Workbook");
        EXPECT_EQ(read.fatSectors, c.fatSectors);
        EXPECT_EQ(read.difatSectors, c.difatSectors);
        EXPECT_TRUE(read.stream == stream);
    }
}

TEST(CompoundFile, RefusesStreamsThatBelongInAMiniStream)
{
    // One byte below the smallest size that the test above builds.
    EXPECT_FALSE(xls::buildCompoundFile(u"Workbook", std::vector<std::uint8_t>(4095)).has_value());
}

TEST(CompoundFile, LargeWorkbookReadsBack)
{
    // 65536 rows of 8 numbers: about 9 MB, beyond what 109 FAT sectors cover.
    Workbook workbook;
    Sheet& sheet = workbook.addSheet("Wave");
    // Each cell gets a number of its own, so a value read from the wrong place shows: row 40000,
    // column 3 holds 40000 * 8 + 3 = 320003.
    for (std::uint32_t row = 0; row < Sheet::kMaxRows; ++row) {
        for (std::uint32_t column = 0; column < 8; ++column)
            sheet.setNumber(row, column, row * 8.0 + column);
    }
    // This sheet is added after the large one, so finding its text shows that reading gets past
    // all those cells.
    workbook.addSheet("After").setText(0, 0, "the last sheet");

    const Workbook read = roundTrip(workbook);
    ASSERT_EQ(read.sheets().size(), 2u);
    const Sheet& wave = read.sheets()[0];
    EXPECT_EQ(wave.cells().size(), Sheet::kMaxRows * 8u);
    EXPECT_EQ(wave.cellText(0, 0), "0");
    EXPECT_EQ(wave.cellText(40000, 3), "320003");
    EXPECT_EQ(wave.cellText(65535, 7), "524287");
    EXPECT_EQ(read.sheets()[1].cellText(0, 0), "the last sheet");
}
