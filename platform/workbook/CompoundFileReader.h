#pragma once
// Finds one stream at the top level of a compound document (versions 3 and 4, as .xls files
// are stored) and copies it out. Every sector number, chain and size is checked against the
// file: a chain that loops or leaves the file, a size past what the file holds, or tables
// that point outside themselves make the file refused, never read out of bounds.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xls {

// The stream's bytes, or nullopt with the reason in `problem`. Stream names compare
// without regard to ASCII case, as the container does.
std::optional<std::vector<std::uint8_t>> readCompoundStream(std::span<const std::uint8_t> file,
                                                            std::u16string_view streamName, std::string& problem);

} // namespace platform::xls
