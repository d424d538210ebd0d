/*
 * Reads the floor range, base value, heights and display codes from the device into a FloorTable.
 * ReadFloorTable comes first: it clears the table, fills range and heights, and may switch the
 * kind and overlay the tables for a 40-floor device. ReadFloorDisplay then needs that range and
 * the kind as ReadFloorTable left it. Both pick the register or the extended path by kind and find
 * their rows in the loaded parameters. Data that cannot be used ends in a message and a closed
 * port; a failed exchange just returns 0.
 */
#include "app/shell/FloorReader.h"

#include <cstdint>
#include <span>

#include "devicelink/CExtComm.h"
#include "devicelink/CRegisterComm.h"
#include "platform/MessageBoxService.h"
#include "records/DeviceModels.h"

const char* const FloorReader::kUnusableFloorsText =
    "The floor data of the device cannot be used (floor range, floor heights or the rows that locate them).";

namespace {

// Rows that locate the floor reads.
constexpr const char* kBaseValueCode = "F4-05";
constexpr const char* kDisplayCode = "FE-01";
constexpr int kDisplaySearchFrom = 30;
constexpr int kExtRangeId = 224;
constexpr int kExtBaseId = 69;
constexpr int kExtFirstPositionId = 73;
constexpr int kExtDisplayId = 370;

constexpr int kBlock = 10; // registers or items per position or display read

// Guards the unchecked pointer arithmetic on params. Row -1 from a failed search is refused, and
// the run must end within the table: row 50 with count 10 needs at least 60 rows.
bool rowsExist(const DeviceTables& tables, int row, int count)
{
    return row >= 0 && count >= 0
           && static_cast<std::size_t>(row) + static_cast<std::size_t>(count) <= tables.params.size();
}

bool entriesExist(int entry, int count) { return entry >= 0 && count >= 0 && entry + count <= FloorTable::kSize; }

} // namespace

FloorReader::FloorReader(CRegisterComm& registerComm, CExtComm& extComm)
    : m_RegisterComm(registerComm), m_ExtComm(extComm)
{
}

// Codes 10 to 19 index the letters and 20 to 22 the pairs, so 10 gives A, 18 a dash and 21 "13".
// Code 19 and codes outside 0 to 22 give an empty text, so a one-character floor name can leave
// one of its two codes blank.
std::string FloorReader::FloorCodeToText(int code)
{
    static const char* const kLetters[] = {"A", "B", "G", "H", "L", "M", "P", "R", "-", ""};
    static const char* const kPairs[] = {"12", "13", "23"};
    if (code >= 0 && code <= 9)
        return std::to_string(code);
    if (code >= 10 && code <= 19)
        return kLetters[code - 10];
    if (code >= 20 && code <= 22)
        return kPairs[code - 20];
    return {};
}

// Returns 0 so that callers can end with it in one statement. Where an exchange fails they return
// 0 themselves, without this box.
int FloorReader::unusable(int kind)
{
    platform::showMessage(kUnusableFloorsText);
    if (models::UsesExtendedProtocol(kind))
        m_ExtComm.ClosePort();
    else
        m_RegisterComm.ClosePort();
    return 0;
}

int FloorReader::ReadFloorTable(int& kind, int address, DeviceTables& tables, FloorTable& floors)
{
    floors.Clear();
    if (models::UsesExtendedProtocol(kind))
        return readExtFloors(kind, address, tables, floors);
    return readRegisterFloors(kind, address, tables, floors);
}

// A height takes two registers, so count must be even, and 10 registers fill 5 entries. The row is
// used unchecked: the caller tests the run with rowsExist and reads posBase beforehand.
bool FloorReader::readPositions(int address, DeviceTables& tables, FloorTable& floors, int row, int entry, int count)
{
    const int entries = count / 2;
    std::span<strFloorRec> into(floors.floors.data() + entry, static_cast<std::size_t>(entries));
    std::span<strParamRec> from(tables.params.data() + row, static_cast<std::size_t>(count));
    int unusedBottom = 0;
    int unusedTop = 0;
    return m_RegisterComm.ReadRecordBlock(CRegisterComm::kBlockFloorPositions, unusedBottom, unusedTop, floors.posBase,
                                          into, from, address, count)
           == 1;
}

int FloorReader::readRegisterFloors(int& kind, int address, DeviceTables& tables, FloorTable& floors)
{
    int unusedBase = 0;
    if (m_RegisterComm.ReadRecordBlock(CRegisterComm::kBlockFloorRange, floors.bottomFloor, floors.topFloor, unusedBase,
                                       {}, {}, address, 2)
        != 1)
        return 0;
    // Later code indexes entries by floor number minus one, so the range has to fit the table;
    // bottom 1 and top 40 use entries 0 to 39.
    if (floors.bottomFloor < 1 || floors.topFloor > FloorTable::kSize || floors.bottomFloor > floors.topFloor)
        return unusable(kind);

    const int baseRow = tables.FindFunCode(kBaseValueCode);
    if (baseRow < 0)
        return unusable(kind);
    int unusedBottom = 0;
    int unusedTop = 0;
    std::span<strParamRec> baseFrom(tables.params.data() + baseRow, 1);
    if (m_RegisterComm.ReadRecordBlock(CRegisterComm::kBlockBaseValue, unusedBottom, unusedTop, floors.posBase, {},
                                       baseFrom, address, 1)
        != 1)
        return 0;
    const int firstRow = baseRow + 1;

    const models::ModelRow* model = models::Find(kind);
    if (model == nullptr)
        return unusable(kind);
    // The floor range read from the device decides the variant: a top floor of 32 or more on a
    // kind that has one. From here on the caller's kind and tables are changed, even if a later
    // read fails.
    if (floors.topFloor > kStandardTopFloor && models::HasFortyFloorVariant(kind)) {
        kind = model->fortyFloorVariant;
        tables.Apply40FloorRows();
        // The 40-floor variant keeps the heights of floors 1 to 39 in one run of 78 registers
        // from the row after F4-05 (the standard 60 and the 18 that its rows show).
        constexpr int kRegisters = 2 * (k40FloorTopFloor - 1);
        if (!rowsExist(tables, firstRow, kRegisters))
            return unusable(kind);
        for (int done = 0; done < kRegisters; done += kBlock) {
            // 78 registers make seven runs of 10 and a last one of 8, which starts at 70 and fills
            // entries 35 to 38.
            const int count = done + kBlock <= kRegisters ? kBlock : kRegisters - done;
            if (!readPositions(address, tables, floors, firstRow + done, done / 2, count))
                return 0;
        }
    } else {
        // The model sets the number of reads. With six, 60 registers are read, the last run from
        // firstRow + 50 into entries 25 to 29.
        const int reads = model->floorHeightReads;
        if (!rowsExist(tables, firstRow, reads * kBlock))
            return unusable(kind);
        for (int i = 0; i < reads; ++i)
            if (!readPositions(address, tables, floors, firstRow + i * kBlock, i * kBlock / 2, kBlock))
                return 0;
    }
    return finish(floors) ? 1 : unusable(kind);
}

int FloorReader::readExtFloors(int kind, int address, const DeviceTables& tables, FloorTable& floors)
{
    const int rangeRow = tables.FindId(kExtRangeId);
    const int baseRow = tables.FindId(kExtBaseId);
    // Without a base row this search must not run: a start of -1 would count as 0 and could find
    // the identifier anywhere in the table.
    const int firstRow = baseRow < 0 ? -1 : tables.FindId(kExtFirstPositionId, baseRow);
    constexpr int kReads = 11;
    // The rows are checked before the first exchange: 2 for the range and 110 for the heights,
    // which fill entries 0 to 54.
    if (rangeRow < 0 || baseRow < 0 || firstRow < 0 || !rowsExist(tables, rangeRow, 2)
        || !rowsExist(tables, firstRow, kReads * kBlock))
        return unusable(kind);

    int unusedBase = 0;
    if (m_ExtComm.ReadRecordBlock(CExtComm::kBlockFloorRange, floors.bottomFloor, floors.topFloor, unusedBase, {},
                                  address, 2, rangeRow)
        != 1)
        return 0;
    if (floors.bottomFloor < 1 || floors.topFloor > FloorTable::kSize || floors.bottomFloor > floors.topFloor)
        return unusable(kind);

    int unusedBottom = 0;
    int unusedTop = 0;
    if (m_ExtComm.ReadRecordBlock(CExtComm::kBlockBaseValue, unusedBottom, unusedTop, floors.posBase, {}, address, 1,
                                  baseRow)
        != 1)
        return 0;
    for (int i = 0; i < kReads; ++i) {
        std::span<strFloorRec> into(floors.floors.data() + i * kBlock / 2, kBlock / 2);
        if (m_ExtComm.ReadRecordBlock(CExtComm::kBlockFloorPositions, unusedBottom, unusedTop, floors.posBase, into,
                                      address, kBlock, firstRow + i * kBlock)
            != 1)
            return 0;
    }
    return finish(floors) ? 1 : unusable(kind);
}

// Derives shaft height and floor count from what was read. Top floor 5 adds entries 0 to 3,
// whatever the bottom floor is; top floor 1 adds nothing and so fails. Bottom 3 and top 10 give a
// count of 8.
bool FloorReader::finish(FloorTable& floors)
{
    // The heights of the floors below the top one; entries that were not read count nothing.
    std::int64_t height = 0;
    for (int entry = 0; entry <= floors.topFloor - 2 && entry < FloorTable::kSize; ++entry)
        if (floors.floors[static_cast<std::size_t>(entry)].FloorPos > 0)
            height += floors.floors[static_cast<std::size_t>(entry)].FloorPos;
    // The sum is held in 64 bits so that a total too large for shaftHeight is caught here, before
    // the cast.
    if (height <= 0 || height > INT32_MAX)
        return false;
    floors.shaftHeight = static_cast<int>(height);
    floors.floorCount = floors.topFloor - floors.bottomFloor + 1;
    return true;
}

// A display code takes one register per floor, so count is the number of rows and of entries
// alike, unlike in readPositions.
bool FloorReader::readDisplayCodes(int address, const DeviceTables& tables, FloorTable& floors, int row, int entry,
                                   int count)
{
    std::span<strFloorRec> into(floors.floors.data() + entry, static_cast<std::size_t>(count));
    int unusedBottom = 0;
    int unusedTop = 0;
    int unusedBase = 0;
    // The device link only reads the rows' registers; it writes nothing into them.
    std::span<strParamRec> from(const_cast<strParamRec*>(tables.params.data()) + row, static_cast<std::size_t>(count));
    return m_RegisterComm.ReadRecordBlock(CRegisterComm::kBlockDisplayCodes, unusedBottom, unusedTop, unusedBase, into,
                                          from, address, count)
           == 1;
}

int FloorReader::ReadFloorDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors)
{
    if (floors.bottomFloor < 1 || floors.topFloor > FloorTable::kSize || floors.bottomFloor > floors.topFloor)
        return unusable(kind);
    const int result = models::UsesExtendedProtocol(kind) ? readExtDisplay(kind, address, tables, floors)
                                                          : readRegisterDisplay(kind, address, tables, floors);
    if (result != 1)
        return result;
    // Only floors in the range get a text. Bottom 2 and top 5 touch entries 1 to 4; left code 1
    // and right code 10 become "1A".
    for (int entry = floors.bottomFloor - 1; entry <= floors.topFloor - 1; ++entry) {
        strFloorRec& floor = floors.floors[static_cast<std::size_t>(entry)];
        floor.BottomFloor = floors.bottomFloor;
        floor.FloorText = FloorCodeToText(floor.LeftCode) + FloorCodeToText(floor.RightCode);
    }
    return 1;
}

int FloorReader::readRegisterDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors)
{
    // The search starts at row 30, so a row with this code further up is passed over.
    const int first = tables.FindFunCode(kDisplayCode, kDisplaySearchFrom);
    // Runs of 10 and a last single word: floors 1 to 11 (kind 1) or 1 to 31 (kinds 2, 4).
    const models::ModelRow* model = models::Find(kind);
    if (model == nullptr)
        return unusable(kind);
    const int tens = model->floorDisplayRuns;
    if (first < 0 || !rowsExist(tables, first, tens * kBlock + 1))
        return unusable(kind);
    for (int i = 0; i < tens; ++i)
        if (!readDisplayCodes(address, tables, floors, first + i * kBlock, i * kBlock, kBlock))
            return 0;
    if (!readDisplayCodes(address, tables, floors, first + tens * kBlock, tens * kBlock, 1))
        return 0;

    // The codes of floors above 31 are in a separate run of 9 rows, found by kind instead of
    // function code; the first goes into entry 31, floor 32.
    if (!models::InZunt0408Family(kind) && floors.topFloor > kStandardTopFloor) {
        constexpr int kExtraFloors = k40FloorTopFloor - kStandardTopFloor; // floors 32 to 40
        const int extra = tables.FindKind(PK_OPTION_PAIR, kDisplaySearchFrom);
        if (extra < 0 || !rowsExist(tables, extra, kExtraFloors))
            return unusable(kind);
        if (!readDisplayCodes(address, tables, floors, extra, kStandardTopFloor, kExtraFloors))
            return 0;
    }
    return 1;
}

int FloorReader::readExtDisplay(int kind, int address, const DeviceTables& tables, FloorTable& floors)
{
    const int first = tables.FindId(kExtDisplayId);
    // Codes for the whole table are read whatever the top floor is, so there must be a row for
    // each entry.
    if (first < 0 || !rowsExist(tables, first, FloorTable::kSize))
        return unusable(kind);
    int unusedBottom = 0;
    int unusedTop = 0;
    int unusedBase = 0;
    for (int entry = 0; entry < FloorTable::kSize; entry += kBlock) {
        // The last read shrinks to the entries that remain when the table size is not a multiple
        // of 10.
        const int count = entriesExist(entry, kBlock) ? kBlock : FloorTable::kSize - entry;
        std::span<strFloorRec> into(floors.floors.data() + entry, static_cast<std::size_t>(count));
        if (m_ExtComm.ReadRecordBlock(CExtComm::kBlockDisplayCodes, unusedBottom, unusedTop, unusedBase, into, address,
                                      count, first + entry)
            != 1)
            return 0;
    }
    return 1;
}
