#pragma once
// Runs LibreOffice headless to convert a file, for the tests that check our workbooks with
// an independent spreadsheet program. LibreOffice is optional: tests skip without it.
#include <optional>
#include <string>
#include <vector>

namespace workbooktest {

// The soffice program on PATH, if there is one.
std::optional<std::string> findSoffice();

// Converts the input into the folder with the given filter ("csv:...", "fods"), using a
// profile folder of its own so parallel runs do not meet. True when soffice exited 0.
bool convertWithLibreOffice(const std::string& soffice, const std::string& input, const std::string& filter,
                            const std::string& outputDir, const std::string& profileDir);

// A CSV text split into rows of fields: fields in double quotes may hold commas, line
// feeds and doubled quotes. Rows end at CR LF or LF outside quotes.
std::vector<std::vector<std::string>> parseCsv(const std::string& text);

} // namespace workbooktest
