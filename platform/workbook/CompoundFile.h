#pragma once
// Wraps one stream in a compound document (version 3: 512-byte sectors, a FAT chained from
// the header and, for files past about 7 MB, DIFAT sectors; one directory sector holding
// the root entry and the stream). This is the container of an .xls file.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::xls {

inline constexpr std::size_t kSectorSize = 512;
// Streams shorter than this belong in a mini stream, which this writer does not make.
inline constexpr std::size_t kMiniStreamCutoff = 4096;

// The whole file; nullopt when the stream is shorter than kMiniStreamCutoff, longer than
// a version-3 file can hold, or the name is longer than 31 characters.
std::optional<std::vector<std::uint8_t>> buildCompoundFile(std::u16string_view streamName,
                                                           const std::vector<std::uint8_t>& stream);

} // namespace platform::xls
