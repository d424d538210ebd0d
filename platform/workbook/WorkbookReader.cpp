#include "platform/workbook/WorkbookReader.h"

#include "platform/workbook/CellNumberText.h"

#include <freexl.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// freexl wants its handle closed even when opening failed.
class FreexlHandle {
public:
    FreexlHandle() = default;
    ~FreexlHandle()
    {
        if (handle_)
            freexl_close(handle_);
    }
    FreexlHandle(const FreexlHandle&) = delete;
    FreexlHandle& operator=(const FreexlHandle&) = delete;

    const void** out() { return &handle_; }
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

WorkbookReadResult failure(WorkbookReadStatus status, std::string detail)
{
    WorkbookReadResult result;
    result.status = status;
    result.detail = std::move(detail);
    return result;
}

WorkbookReadResult notAWorkbook(const std::string& path, const std::string& why)
{
    return failure(WorkbookReadStatus::NotAWorkbook, path + ": " + why);
}

std::optional<std::string> cellAsText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return formatCellNumber(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return formatCellNumber(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (value.value.text_value == nullptr || *value.value.text_value == '\0')
            return std::nullopt;
        return std::string(value.value.text_value);
    default:
        return std::nullopt;
    }
}

// Reads the selected sheet's cells; false when freexl reports a damaged sheet.
bool readCells(const void* handle, Sheet& sheet, std::string& why)
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int rc = freexl_worksheet_dimensions(handle, &rows, &columns); rc != FREEXL_OK) {
        why = "sheet '" + sheet.name() + "' cannot be measured (" + std::to_string(rc) + ")";
        return false;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value{};
            if (const int rc = freexl_get_cell_value(handle, row, column, &value); rc != FREEXL_OK) {
                why = "sheet '" + sheet.name() + "' has a cell that cannot be read (" + std::to_string(rc) + ")";
                return false;
            }
            if (auto text = cellAsText(value))
                sheet.setText(row, column, std::move(*text));
        }
    }
    return true;
}

} // namespace

WorkbookReadResult readWorkbook(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return failure(WorkbookReadStatus::FileMissing, path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return notAWorkbook(path, "not a regular file");
    if (::access(path.c_str(), R_OK) != 0)
        return failure(WorkbookReadStatus::FileMissing, path + ": " + std::strerror(errno));

    FreexlHandle handle;
    if (const int rc = freexl_open(path.c_str(), handle.out()); rc != FREEXL_OK) {
        if (rc == FREEXL_FILE_NOT_FOUND)
            return failure(WorkbookReadStatus::FileMissing, path + ": cannot be opened");
        return notAWorkbook(path, "not a readable workbook (" + std::to_string(rc) + ")");
    }

    unsigned int protection = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
        protection == FREEXL_BIFF_OBFUSCATED)
        return notAWorkbook(path, "the workbook is protected by a password");

    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return notAWorkbook(path, "the sheets cannot be counted");

    // Every workbook has a sheet; none at all means the stream held no workbook.
    if (sheetCount == 0)
        return notAWorkbook(path, "the file holds no worksheet");

    WorkbookReadResult result;
    for (unsigned int index = 0; index < sheetCount && index <= 0xFFFF; ++index) {
        const auto sheetIndex = static_cast<unsigned short>(index);
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), sheetIndex, &name) != FREEXL_OK || name == nullptr)
            return notAWorkbook(path, "sheet " + std::to_string(index + 1) + " has no readable name");
        if (freexl_select_active_worksheet(handle.get(), sheetIndex) != FREEXL_OK)
            return notAWorkbook(path, "sheet '" + std::string(name) + "' cannot be selected");
        Sheet& sheet = result.workbook.addSheet(name);
        std::string why;
        if (!readCells(handle.get(), sheet, why))
            return notAWorkbook(path, why);
    }
    return result;
}

} // namespace platform
