/*
 * Copies one named stream out of a compound document held in memory, in a fixed order: the header
 * gives the sector size and first sectors, these lead to the FAT, and the FAT is needed to follow
 * the directory's chain. The stream's size then decides between regular sectors and 64-byte mini
 * sectors, which lie inside the root entry's own stream. Both sorts of chain go through
 * followChain, whose callback collects the bytes. A failing step leaves its reason in problem_,
 * and the caller gets nullopt.
 */
#include "platform/workbook/CompoundFileReader.h"

#include "platform/workbook/ByteReader.h"
#include "platform/workbook/CompoundFileFormat.h"

#include <algorithm>
#include <functional>

namespace platform::xls {

namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kMiniSectorSize = 64;

std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool sameEntryName(std::u16string_view a, std::u16string_view b)
{
    // The sizes must be compared first, because this form of std::equal reads as many units from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return foldAscii(x) == foldAscii(y);
           });
}

struct DirectoryEntry {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// One object serves one read: readFat appends to fat_ without clearing it. file_ is only a view,
// so the file's bytes must outlive the reader.
class CompoundFileReader {
public:
    explicit CompoundFileReader(std::span<const std::uint8_t> file) : file_(file) {}

    std::optional<std::vector<std::uint8_t>> read(std::u16string_view streamName)
    {
        if (!readHeader() || !readFat() || !readDirectory())
            return std::nullopt;
        const DirectoryEntry* entry = findTopLevelStream(streamName);
        if (entry == nullptr)
            return std::nullopt;
        // With a cutoff of 4096, a stream of 4095 bytes lies in mini sectors and one of 4096 in
        // regular ones, which are numbered separately.
        if (entry->size < miniStreamCutoff_)
            return readMiniStream(*entry);
        return readChain(entry->start, entry->size);
    }

    const std::string& problem() const { return problem_; }

private:
    bool fail(std::string why)
    {
        problem_ = std::move(why);
        return false;
    }

    // The bytes of a sector that lie inside the file (the last sector may be cut short).
    std::span<const std::uint8_t> sector(std::uint32_t index) const
    {
        // The header fills one whole sector, in version 4 too, so sector 0 begins at 512 or 4096.
        const std::size_t offset = (static_cast<std::size_t>(index) + 1) * sectorSize_;
        if (index >= sectorCount_ || offset >= file_.size())
            return {};
        return file_.subspan(offset, std::min(sectorSize_, file_.size() - offset));
    }

    bool readHeader()
    {
        // The fixed offsets read from here on, up to the end of the DIFAT list at 76 + 109 * 4 =
        // 512, rely on this size.
        if (file_.size() < kHeaderSize
            || !std::equal(std::begin(kCompoundSignature), std::end(kCompoundSignature), file_.begin()))
            return fail("the file is no compound document");
        ByteReader header(file_);
        std::uint16_t majorVersion = 0;
        std::uint16_t byteOrder = 0;
        std::uint16_t sectorShift = 0;
        std::uint16_t miniSectorShift = 0;
        header.skip(26);
        header.u16(majorVersion);
        header.u16(byteOrder);
        header.u16(sectorShift);
        header.u16(miniSectorShift);
        header.skip(6 + 4); // reserved, directory sectors (the chain tells)
        header.u32(fatSectorCount_);
        header.u32(firstDirectorySector_);
        header.skip(4); // transaction signature
        header.u32(miniStreamCutoff_);
        header.u32(firstMiniFatSector_);
        header.skip(4); // mini FAT sectors: the chain tells
        header.u32(firstDifatSector_);
        if (byteOrder != 0xFFFE || miniSectorShift != 6
            || !((majorVersion == 3 && sectorShift == 9) || (majorVersion == 4 && sectorShift == 12)))
            return fail("the compound document has an unknown layout");
        sectorSize_ = std::size_t{1} << sectorShift;
        // Needed for version 4, whose header sector is 4096 bytes: a shorter file would make the
        // unsigned subtraction below wrap round.
        if (file_.size() < sectorSize_)
            return fail("the compound document ends inside its header");
        // Rounds up so that a cut-short last sector counts: a 1512-byte file with 512-byte sectors
        // has two, the second with 488 bytes.
        sectorCount_ = ceilDiv(file_.size() - sectorSize_, sectorSize_);
        return true;
    }

    // The FAT sectors the header and the DIFAT chain name, then the FAT itself.
    bool readFat()
    {
        if (fatSectorCount_ == 0 || fatSectorCount_ > sectorCount_)
            return fail("the compound document's sector table has an impossible size");
        std::vector<std::uint32_t> fatSectors;
        fatSectors.reserve(fatSectorCount_);
        ByteReader header(file_.subspan(76, kHeaderDifatEntries * 4));
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors.size() < fatSectorCount_; ++i) {
            std::uint32_t s = 0;
            header.u32(s);
            fatSectors.push_back(s);
        }
        // A DIFAT sector's last number names the next DIFAT sector, leaving 127 of 128 in a
        // 512-byte sector. With 110 FAT sectors, the header names 109 and the first DIFAT sector
        // one.
        const std::size_t perDifatSector = sectorSize_ / 4 - 1;
        std::vector<bool> seen(sectorCount_, false);
        std::uint32_t difat = firstDifatSector_;
        while (fatSectors.size() < fatSectorCount_) {
            const auto bytes = sector(difat);
            // The size test comes first: an index outside the file gives an empty span, and
            // seen[difat] is then not evaluated. A list that ends too early fails here as well.
            if (bytes.size() != sectorSize_ || seen[difat])
                return fail("the compound document's sector table list is damaged");
            seen[difat] = true;
            ByteReader reader(bytes);
            for (std::size_t k = 0; k < perDifatSector && fatSectors.size() < fatSectorCount_; ++k) {
                std::uint32_t s = 0;
                reader.u32(s);
                fatSectors.push_back(s);
            }
            ByteReader next(bytes.subspan(sectorSize_ - 4));
            next.u32(difat);
        }

        fat_.reserve(fatSectorCount_ * (sectorSize_ / 4));
        for (const std::uint32_t s : fatSectors) {
            const auto bytes = sector(s);
            // A partial sector is refused because entries are found by position, and a gap would
            // shift those of all later FAT sectors.
            if (bytes.size() != sectorSize_)
                return fail("the compound document's sector table lies outside the file");
            ByteReader reader(bytes);
            for (std::size_t k = 0; k < sectorSize_ / 4; ++k) {
                std::uint32_t next = 0;
                reader.u32(next);
                fat_.push_back(next);
            }
        }
        return true;
    }

    // Follows a chain of the `unitCount` units through `table` and hands each unit to
    // `take`, stopping early when `take` says it has enough. A unit outside the table or
    // met twice (a loop) fails.
    bool followChain(std::uint32_t start, const std::vector<std::uint32_t>& table, std::size_t unitCount,
                     const std::function<bool(std::uint32_t)>& take, const char* what)
    {
        // Sized to the smaller limit, so the one comparison below guards the table lookup, the
        // seen marks and the unit number handed to take.
        std::vector<bool> seen(std::min(unitCount, table.size()), false);
        for (std::uint32_t unit = start; unit != kEndOfChain; unit = table[unit]) {
            if (unit >= seen.size() || seen[unit])
                return fail(std::string("the compound document's ") + what + " is damaged");
            seen[unit] = true;
            // True tells only that no damage was met, not that enough was collected; readChain and
            // readMiniStream check the length afterwards.
            if (!take(unit))
                return true;
        }
        return true;
    }

    // The whole chain of regular sectors from `start`, as far as the file holds it.
    bool readWholeChain(std::uint32_t start, std::vector<std::uint8_t>& out, const char* what)
    {
        // The callback never stops, so the chain must run to kEndOfChain. A start of kEndOfChain
        // succeeds with no bytes, which readDirectory rejects and readMiniStream sees as an empty
        // table.
        return followChain(
            start, fat_, sectorCount_,
            [&](std::uint32_t s) {
                const auto bytes = sector(s);
                out.insert(out.end(), bytes.begin(), bytes.end());
                return true;
            },
            what);
    }

    bool readDirectory()
    {
        std::vector<std::uint8_t> bytes;
        if (!readWholeChain(firstDirectorySector_, bytes, "directory"))
            return false;
        // Rounds down, so an incomplete entry at the end is dropped and each subspan below is
        // full.
        const std::size_t count = bytes.size() / kDirectoryEntrySize;
        if (count == 0)
            return fail("the compound document has no directory");
        directory_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            ByteReader reader(
                std::span<const std::uint8_t>(bytes).subspan(i * kDirectoryEntrySize, kDirectoryEntrySize));
            DirectoryEntry& entry = directory_[i];
            std::uint16_t units[32] = {};
            for (std::uint16_t& unit : units)
                reader.u16(unit);
            std::uint16_t nameBytes = 0;
            std::uint32_t sizeLow = 0;
            std::uint32_t sizeHigh = 0;
            reader.u16(nameBytes);
            reader.u8(entry.type);
            reader.skip(1); // colour in the tree
            reader.u32(entry.left);
            reader.u32(entry.right);
            reader.u32(entry.child);
            reader.skip(16 + 4 + 16); // class id, state bits, times
            reader.u32(entry.start);
            reader.u32(sizeLow);
            reader.u32(sizeHigh);
            // The stored length is in bytes and counts the terminating zero: 18 gives 9 units, of
            // which 8 are kept. The cap of 32 keeps the copy inside units.
            const std::size_t length = std::min<std::size_t>(nameBytes / 2, kMaxEntryNameLength + 1);
            entry.name.assign(units, units + (length > 0 ? length - 1 : 0));
            // Version 3 leaves the high half of the size undefined.
            entry.size = sectorSize_ == kHeaderSize ? sizeLow : (sizeLow | static_cast<std::uint64_t>(sizeHigh) << 32);
        }
        // Entry 0 must be the root because findTopLevelStream starts from its child and
        // readMiniStream from its start and size.
        if (directory_[0].type != kStorageRoot)
            return fail("the compound document has no root storage");
        return true;
    }

    // Walks the root storage's tree of children (not into storages below it).
    const DirectoryEntry* findTopLevelStream(std::u16string_view name)
    {
        // Visits both siblings without relying on their order, so an unsorted tree is searched
        // too. The seen marks end loops, and the explicit stack keeps a one-sided tree off the
        // call stack.
        std::vector<bool> seen(directory_.size(), false);
        std::vector<std::uint32_t> pending = {directory_[0].child};
        while (!pending.empty()) {
            const std::uint32_t index = pending.back();
            pending.pop_back();
            // Must come before the range test, or a missing sibling would count as damage.
            if (index == kNoStream)
                continue;
            if (index >= directory_.size() || seen[index]) {
                fail("the compound document's directory is damaged");
                return nullptr;
            }
            seen[index] = true;
            const DirectoryEntry& entry = directory_[index];
            if (entry.type == kStreamObject && sameEntryName(entry.name, name))
                return &entry;
            pending.push_back(entry.left);
            pending.push_back(entry.right);
        }
        fail("the compound document holds no stream named \"" + std::string(name.begin(), name.end()) + "\"");
        return nullptr;
    }

    std::optional<std::vector<std::uint8_t>> readChain(std::uint32_t start, std::uint64_t size)
    {
        if (size == 0)
            return std::vector<std::uint8_t>{};
        // Checked before the reserve, so a false size cannot ask for more memory than the file's
        // sectors make up.
        if (size > sectorCount_ * sectorSize_) {
            fail("a stream is larger than the compound document");
            return std::nullopt;
        }
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(size));
        const bool followed = followChain(
            start, fat_, sectorCount_,
            [&](std::uint32_t s) {
                // Takes only what is still wanted: for 5000 bytes in 512-byte sectors, nine give
                // 4608 and the tenth 392. The callback then stops the walk.
                const auto bytes = sector(s);
                out.insert(out.end(), bytes.begin(),
                           bytes.begin() + static_cast<long>(std::min<std::size_t>(bytes.size(), size - out.size())));
                return out.size() < size;
            },
            "sector chain");
        if (!followed)
            return std::nullopt;
        if (out.size() < size) {
            fail("a stream ends before its size");
            return std::nullopt;
        }
        return out;
    }

    std::optional<std::vector<std::uint8_t>> readMiniStream(const DirectoryEntry& entry)
    {
        if (entry.size == 0)
            return std::vector<std::uint8_t>{};
        // The root's stream is read from regular sectors whatever its size, since the mini sectors
        // lie inside it; testing it against the cutoff would lead back here.
        const auto container = readChain(directory_[0].start, directory_[0].size);
        if (!container)
            return std::nullopt;
        std::vector<std::uint8_t> miniFatBytes;
        if (!readWholeChain(firstMiniFatSector_, miniFatBytes, "mini sector table"))
            return std::nullopt;
        std::vector<std::uint32_t> miniFat(miniFatBytes.size() / 4);
        ByteReader reader(miniFatBytes);
        for (std::uint32_t& next : miniFat)
            reader.u32(next);

        // Rounds down, so each accepted number has its 64 bytes inside the container and the copy
        // below needs no check of its own.
        const std::size_t miniSectors = container->size() / kMiniSectorSize;
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(entry.size));
        const bool followed = followChain(
            entry.start, miniFat, miniSectors,
            [&](std::uint32_t s) {
                const auto from = container->begin() + static_cast<long>(s * kMiniSectorSize);
                const std::size_t count = std::min<std::size_t>(kMiniSectorSize, entry.size - out.size());
                out.insert(out.end(), from, from + static_cast<long>(count));
                return out.size() < entry.size;
            },
            "mini stream");
        if (!followed)
            return std::nullopt;
        if (out.size() < entry.size) {
            fail("a stream ends before its size");
            return std::nullopt;
        }
        return out;
    }

    std::span<const std::uint8_t> file_;
    std::size_t sectorSize_ = kHeaderSize;
    std::size_t sectorCount_ = 0;
    std::uint32_t fatSectorCount_ = 0;
    std::uint32_t firstDirectorySector_ = kEndOfChain;
    std::uint32_t miniStreamCutoff_ = 4096;
    std::uint32_t firstMiniFatSector_ = kEndOfChain;
    std::uint32_t firstDifatSector_ = kEndOfChain;
    // Entry i holds the number of the sector that follows sector i in its chain, or a special
    // value.
    std::vector<std::uint32_t> fat_;
    std::vector<DirectoryEntry> directory_;
    std::string problem_;
};

} // namespace

std::optional<std::vector<std::uint8_t>> readCompoundStream(std::span<const std::uint8_t> file,
                                                            std::u16string_view streamName, std::string& problem)
{
    CompoundFileReader reader(file);
    auto stream = reader.read(streamName);
    // problem is written only on failure; after success it keeps what the caller had in it.
    if (!stream)
        problem = reader.problem();
    return stream;
}

} // namespace platform::xls
