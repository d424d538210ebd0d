#include "platform/workbook/CompoundFile.h"

#include "platform/workbook/ByteBuffer.h"
#include "platform/workbook/CompoundFileFormat.h"

#include <limits>

namespace platform::xls {

namespace {

constexpr std::size_t kEntriesPerSector = kSectorSize / 4;            // 128 sector numbers
constexpr std::size_t kDifatEntriesPerSector = kEntriesPerSector - 1; // the last one chains on

constexpr std::uint8_t kBlack = 1;

std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

struct Layout {
    std::size_t streamSectors = 0;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;

    std::size_t firstFat() const { return streamSectors; }
    std::size_t firstDifat() const { return streamSectors + fatSectors; }
    std::size_t directory() const { return streamSectors + fatSectors + difatSectors; }
    std::size_t total() const { return directory() + 1; }
};

// The FAT must also cover its own sectors and the DIFAT's: grow both until they suffice.
Layout planLayout(std::size_t streamSize)
{
    Layout layout;
    layout.streamSectors = ceilDiv(streamSize, kSectorSize);
    layout.fatSectors = 1;
    for (;;) {
        const std::size_t fat = ceilDiv(layout.total(), kEntriesPerSector);
        const std::size_t difat =
            fat > kHeaderDifatEntries ? ceilDiv(fat - kHeaderDifatEntries, kDifatEntriesPerSector) : 0;
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            return layout;
        layout.fatSectors = std::max(fat, layout.fatSectors);
        layout.difatSectors = std::max(difat, layout.difatSectors);
    }
}

void directoryEntry(ByteBuffer& out, std::u16string_view name, std::uint8_t type, std::uint32_t child,
                    std::uint32_t startSector, std::uint32_t size)
{
    out.chars(name, false);
    out.zeros(64 - name.size() * 2); // the name's terminating zero and the rest of its field
    out.u16(static_cast<std::uint16_t>(name.empty() ? 0 : (name.size() + 1) * 2));
    out.u8(type);
    out.u8(name.empty() ? 0 : kBlack);
    out.u32(kNoStream); // left sibling
    out.u32(kNoStream); // right sibling
    out.u32(child);
    out.zeros(16); // class id
    out.u32(0);    // state bits
    out.zeros(16); // creation and modification times
    out.u32(startSector);
    out.u32(size);
    out.u32(0); // high half of the size, zero in version 3
}

} // namespace

std::optional<std::vector<std::uint8_t>> buildCompoundFile(std::u16string_view streamName,
                                                           const std::vector<std::uint8_t>& stream)
{
    if (stream.size() < kMiniStreamCutoff || stream.size() > std::numeric_limits<std::uint32_t>::max() / 2
        || streamName.empty() || streamName.size() > kMaxEntryNameLength)
        return std::nullopt;

    const Layout layout = planLayout(stream.size());
    ByteBuffer out;

    // Header.
    for (const std::uint8_t b : kCompoundSignature)
        out.u8(b);
    out.zeros(16);   // class id
    out.u16(0x003E); // minor version
    out.u16(0x0003); // major version 3: 512-byte sectors
    out.u16(0xFFFE); // little-endian
    out.u16(9);      // sector size 2^9
    out.u16(6);      // mini sector size 2^6
    out.zeros(6);
    out.u32(0); // directory sectors: not counted in version 3
    out.u32(static_cast<std::uint32_t>(layout.fatSectors));
    out.u32(static_cast<std::uint32_t>(layout.directory()));
    out.u32(0); // transaction signature
    out.u32(kMiniStreamCutoff);
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    out.u32(layout.difatSectors ? static_cast<std::uint32_t>(layout.firstDifat()) : kEndOfChain);
    out.u32(static_cast<std::uint32_t>(layout.difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
        out.u32(i < layout.fatSectors ? static_cast<std::uint32_t>(layout.firstFat() + i) : kFreeSector);

    // The stream, its last sector filled up with zeros.
    std::vector<std::uint8_t> bytes = out.release();
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    bytes.resize(kSectorSize * (1 + layout.streamSectors), 0);

    // FAT: the stream's sectors chain one to the next.
    ByteBuffer tables;
    for (std::size_t i = 0; i < layout.streamSectors; ++i)
        tables.u32(i + 1 < layout.streamSectors ? static_cast<std::uint32_t>(i + 1) : kEndOfChain);
    for (std::size_t i = 0; i < layout.fatSectors; ++i)
        tables.u32(kFatSector);
    for (std::size_t i = 0; i < layout.difatSectors; ++i)
        tables.u32(kDifatSector);
    tables.u32(kEndOfChain); // the directory's one sector
    while (tables.size() < layout.fatSectors * kSectorSize)
        tables.u32(kFreeSector);

    // DIFAT sectors: the FAT sectors that the header has no room for.
    for (std::size_t d = 0; d < layout.difatSectors; ++d) {
        for (std::size_t k = 0; k < kDifatEntriesPerSector; ++k) {
            const std::size_t fatIndex = kHeaderDifatEntries + d * kDifatEntriesPerSector + k;
            tables.u32(fatIndex < layout.fatSectors ? static_cast<std::uint32_t>(layout.firstFat() + fatIndex)
                                                    : kFreeSector);
        }
        tables.u32(d + 1 < layout.difatSectors ? static_cast<std::uint32_t>(layout.firstDifat() + d + 1) : kEndOfChain);
    }

    // Directory: the root, the stream, and two free entries.
    directoryEntry(tables, u"Root Entry", kStorageRoot, 1, kEndOfChain, 0);
    directoryEntry(tables, streamName, kStreamObject, kNoStream, 0, static_cast<std::uint32_t>(stream.size()));
    for (std::size_t i = 2; i < kSectorSize / kDirectoryEntrySize; ++i)
        directoryEntry(tables, u"", 0, kNoStream, 0, 0);

    const auto& tail = tables.bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace platform::xls
