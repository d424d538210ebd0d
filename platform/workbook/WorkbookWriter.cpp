#include "platform/workbook/WorkbookWriter.h"

#include "platform/workbook/AtomicFile.h"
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

    const AtomicFileResult written = writeFileAtomically(path, *file);
    switch (written.error) {
    case AtomicFileResult::Error::None:
        return {};
    case AtomicFileResult::Error::CannotCreate:
        return {WorkbookWriteError::CannotCreateFile, written.detail};
    case AtomicFileResult::Error::WriteFailed:
        return {WorkbookWriteError::WriteFailed, written.detail};
    case AtomicFileResult::Error::RenameFailed:
        return {WorkbookWriteError::RenameFailed, written.detail};
    }
    return {WorkbookWriteError::WriteFailed, written.detail};
}

} // namespace platform
