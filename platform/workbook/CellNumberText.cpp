#include "platform/workbook/CellNumberText.h"

#include <charconv>
#include <cmath>

namespace platform {

std::string formatCellNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // to_chars with general format and precision 15 prints what "%.15g" prints, without
    // looking at LC_NUMERIC.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

} // namespace platform
