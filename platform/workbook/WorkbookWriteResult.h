#pragma once
// What writeWorkbook reports: an error code and a few words on where it arose.
#include <string>

namespace platform {

enum class WorkbookWriteError {
    None,
    NoSheets,           // a workbook needs at least one sheet
    InvalidSheetName,   // see isValidSheetName
    DuplicateSheetName, // two sheets of one name (letter case aside)
    CellOutOfRange,     // a cell beyond row 65536 or column 256
    InvalidText,        // a text that is not valid UTF-8
    TextTooLong,        // a text of more than 32767 characters (kMaxCellTextLength)
    InvalidNumber,      // not a number, or infinite
    InvalidMerge,       // a merged area beyond the sheet's limits
    InvalidColumnWidth, // a width outside 0 to 255, or a column beyond 256
    FileNotWritable,    // the file exists and may not be written
    FolderNotWritable,  // the file's folder does not exist or takes no new file
    DiskFull,           // the disk (or the user's quota) has no room for the file
    WriteFailed,        // any other failure while the file was written
};

struct WorkbookWriteResult {
    WorkbookWriteError error = WorkbookWriteError::None;
    std::string detail;  // empty on success
    int systemError = 0; // errno of a failure on the disk, 0 otherwise

    bool ok() const { return error == WorkbookWriteError::None; }
};

} // namespace platform
