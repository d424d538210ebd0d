#pragma once
// Fixed values of the compound-document container that both the writer and the reader of
// .xls files use.
#include <cstddef>
#include <cstdint>

namespace platform::xls {

inline constexpr std::uint8_t kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Special sector numbers in the FAT and the header.
inline constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
inline constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
// No sibling or child in the directory tree.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

inline constexpr std::size_t kHeaderDifatEntries = 109; // FAT sectors named in the header
inline constexpr std::size_t kDirectoryEntrySize = 128;
inline constexpr std::size_t kMaxEntryNameLength = 31; // characters, without the terminating zero

// Directory entry types.
inline constexpr std::uint8_t kStreamObject = 2;
inline constexpr std::uint8_t kStorageRoot = 5;

} // namespace platform::xls
