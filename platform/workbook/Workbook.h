#pragma once
// A workbook in memory: its worksheets in order. readWorkbook fills one from an .xls file,
// writeWorkbook stores one as an .xls file.
#include "platform/workbook/Sheet.h"

#include <deque>
#include <string>
#include <string_view>

namespace platform {

class Workbook {
public:
    // Appends a sheet; references to sheets already added stay valid.
    Sheet& addSheet(std::string name);

    std::deque<Sheet>& sheets() { return sheets_; }
    const std::deque<Sheet>& sheets() const { return sheets_; }

    // The sheet of that name, compared as the spreadsheet compares names; nullptr if none.
    Sheet* findSheet(std::string_view name);
    const Sheet* findSheet(std::string_view name) const;

private:
    std::deque<Sheet> sheets_;
};

} // namespace platform
