/*
 * Stores a workbook in three steps: validate it, build the complete file in memory, then hand the
 * bytes to saveFile. The first two steps return before saveFile is called, so their failures leave
 * the path alone and carry a systemError of 0.
 */
#include "platform/workbook/WorkbookWriter.h"

#include "platform/FileSave.h"
#include "platform/workbook/BiffWorkbookStream.h"
#include "platform/workbook/CompoundFile.h"
#include "platform/workbook/WorkbookValidation.h"

namespace platform {

WorkbookWriteResult writeWorkbook(const Workbook& workbook, const std::string& path)
{
    if (auto checked = validateWorkbook(workbook); !checked.ok())
        return checked;

    const auto file = xls::buildCompoundFile(u"Workbook", xls::buildWorkbookStream(workbook));
    if (!file)
        return {WorkbookWriteError::WriteFailed, "the workbook is too large for an .xls file"};

    const FileSaveResult saved = saveFile(path, *file);
    // Translates the save error into the writer's own codes. WriteFailed leaves the switch and
    // shares the final return, which would also take a value not listed here.
    switch (saved.error) {
    case FileSaveError::None:
        return {};
    case FileSaveError::FileNotWritable:
        return {WorkbookWriteError::FileNotWritable, saved.detail, saved.systemError};
    case FileSaveError::FolderNotWritable:
        return {WorkbookWriteError::FolderNotWritable, saved.detail, saved.systemError};
    case FileSaveError::DiskFull:
        return {WorkbookWriteError::DiskFull, saved.detail, saved.systemError};
    case FileSaveError::WriteFailed:
        break;
    }
    return {WorkbookWriteError::WriteFailed, saved.detail, saved.systemError};
}

} // namespace platform
