#pragma once
// Writes a fuzz input as the workbook file that a reader opens by its path.
#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzsupport {

inline void writeInputFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace fuzzsupport
