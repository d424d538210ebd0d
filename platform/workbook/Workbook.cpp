/*
 * Keeps sheets in the order added and finds one by linear search, the earliest match winning;
 * addSheet checks neither the name nor duplicates.
 */
#include "platform/workbook/Workbook.h"

#include "platform/workbook/SheetName.h"

namespace platform {

Sheet& Workbook::addSheet(std::string name) { return sheets_.emplace_back(std::move(name)); }

Sheet* Workbook::findSheet(std::string_view name)
{
    for (Sheet& sheet : sheets_) {
        if (sameSheetName(sheet.name(), name))
            return &sheet;
    }
    return nullptr;
}

// The other overload modifies nothing, and its result becomes const again here.
const Sheet* Workbook::findSheet(std::string_view name) const { return const_cast<Workbook*>(this)->findSheet(name); }

} // namespace platform
