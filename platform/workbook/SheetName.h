#pragma once
// The rules a worksheet name must keep to be stored in a workbook. Callers check names
// that come from files or from users before they create a sheet with them.
#include <string>
#include <string_view>

namespace platform {

// Longest sheet name, in UTF-16 code units (characters, for every text of the BMP).
inline constexpr std::size_t kMaxSheetNameLength = 31;

// True when the name is valid UTF-8, 1 to 31 characters long, holds none of the
// characters [ ] : * ? / and backslash, and neither begins nor ends with an apostrophe.
bool isValidSheetName(std::string_view name);

// Why a name is refused, in a few words; empty when the name is valid.
std::string sheetNameProblem(std::string_view name);

// Sheet names are compared as the spreadsheet compares them: letters of every script without
// case ("Äpfel" and "äpfel", "Σοφία" and "ΣΟΦΊΑ" are one name), by simple Unicode case
// folding. Names that are not valid UTF-8 compare byte for byte.
bool sameSheetName(std::string_view a, std::string_view b);

} // namespace platform
